/*
 * Keeps one mutex-guarded map from class name to shared definition. Every operation locks it only
 * for the table access, so method bodies run outside the lock. ScopedJavaClass ties an entry to a
 * scope on top of the same calls.
 */
#include "engine/bridge/java_bridge.hpp"

#include <map>
#include <mutex>

namespace engine {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>> classes;
};
Registry& TheRegistry() {
  // Built on first use, so registration from another file's static initialiser works too.
  static Registry registry;
  return registry;
}
}  // namespace

void JavaBridge::Register(std::shared_ptr<const JavaClassDefinition> definition) {
  if (!definition) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.classes[definition->Name()] = std::move(definition);
}

bool JavaBridge::Unregister(const std::string& name, const JavaClassDefinition* definition) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  if (it == r.classes.end()) return false;
  // A given definition must be the very object registered; the same name is not enough.
  if (definition && it->second.get() != definition) return false;
  r.classes.erase(it);
  return true;
}

std::shared_ptr<const JavaClassDefinition> JavaBridge::Find(const std::string& name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(name);
  // The returned copy shares ownership, taken while the lock still protects the entry.
  return it == r.classes.end() ? nullptr : it->second;
}

std::vector<std::string> JavaBridge::RegisteredNames() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (auto& [name, _] : r.classes) names.push_back(name);
  return names;
}

ScopedJavaClass::ScopedJavaClass(std::shared_ptr<const JavaClassDefinition> definition)
    : definition_(std::move(definition)) {
  JavaBridge::Register(definition_);
}

ScopedJavaClass::~ScopedJavaClass() {
  // Passing the pointer leaves a later replacement under the same name in place.
  if (definition_) JavaBridge::Unregister(definition_->Name(), definition_.get());
}

}  // namespace engine
