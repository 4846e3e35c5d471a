/*
 * Keeps the process-wide tables behind TypeRegistry. The registration templates build a complete
 * entry and pass it to an Add function, which either stores it or leaves the table as it was; the
 * Find functions then hand out pointers to the stored entries, or null when nothing matches. The
 * first registration wins: a later one that conflicts is logged and dropped, and an exact repeat
 * is ignored silently. Lookups see what has been registered so far, so registration has to come
 * before loading.
 */
#include "engine/assets/type_registry.hpp"

#include <deque>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// The deques own the entries and the maps only point into them. A deque keeps its elements in
// place when it grows at the end, so these pointers, and those given to callers, stay valid; a
// vector would move the entries. Entries are not removed.
struct Registry {
  std::deque<ComponentType> components;
  std::unordered_map<std::string, const ComponentType*> componentsByName;
  std::unordered_map<std::type_index, const ComponentType*> componentsByType;
  std::deque<DataAssetType> dataAssets;
  std::unordered_map<std::string, const DataAssetType*> dataAssetsByName;
  std::unordered_map<std::type_index, const DataAssetType*> dataAssetsByType;
  std::deque<LoaderType> loaders;
  std::deque<MethodType> methods;
  std::unordered_map<std::string, std::vector<const MethodType*>> methodsByName;
};

// Built on first use, so a registration works however early it is called.
Registry& R() {
  static Registry registry;
  return registry;
}

// Shared by components and data assets: one name, one type, both ways.
template <class Entry>
void AddNamed(std::deque<Entry>& store, std::unordered_map<std::string, const Entry*>& byName,
              std::unordered_map<std::type_index, const Entry*>& byType, Entry entry, const char* what) {
  // The name is checked before the type, so repeating a registration exactly ends here without a
  // message, while the same name for another type is logged and the first owner keeps it.
  auto named = byName.find(entry.name);
  if (named != byName.end()) {
    if (named->second->type != entry.type) {
      Log::Error(std::string("The ") + what + " name '" + entry.name + "' is taken by " + DemangledTypeName(named->second->type) +
                 "; not registering " + DemangledTypeName(entry.type) + " under it");
    }
    return;
  }
  // Reached only with a free name. A type already known under another name is refused, otherwise
  // TypeName could not give one answer for it.
  auto typed = byType.find(entry.type);
  if (typed != byType.end()) {
    Log::Error(std::string("The ") + what + " type " + DemangledTypeName(entry.type) + " is registered as '" + typed->second->name +
               "'; not registering it again as '" + entry.name + "'");
    return;
  }
  // Store first, then index: the maps need the address of the stored entry, and `entry` has been
  // moved from, so both keys are read from `stored`.
  store.push_back(std::move(entry));
  const Entry* stored = &store.back();
  byName.emplace(stored->name, stored);
  byType.emplace(stored->type, stored);
}

}  // namespace

void TypeRegistry::AddComponent(ComponentType type) {
  Registry& r = R();
  AddNamed(r.components, r.componentsByName, r.componentsByType, std::move(type), "component");
}

void TypeRegistry::AddDataAsset(DataAssetType type) {
  Registry& r = R();
  AddNamed(r.dataAssets, r.dataAssetsByName, r.dataAssetsByType, std::move(type), "data asset");
}

void TypeRegistry::AddLoader(LoaderType type) {
  Registry& r = R();
  // One loader per extension. A second loader for the same extension and asset type is dropped
  // silently, even if its load function differs.
  for (const LoaderType& l : r.loaders) {
    if (l.extension == type.extension) {
      if (l.type != type.type) {
        Log::Error("The asset extension '" + type.extension + "' is loaded as " + DemangledTypeName(l.type) +
                   "; not registering a loader of " + DemangledTypeName(type.type) + " for it");
      }
      return;
    }
  }
  r.loaders.push_back(std::move(type));
}

void TypeRegistry::AddMethod(MethodType method) {
  Registry& r = R();
  // Looked up before the move below, which may empty `method.name`. The reference stays good
  // because only the deque grows in between.
  auto& list = r.methodsByName[method.name];
  for (const MethodType* m : list) {
    // Overloads share a name and differ in signature, so Play() and Play(int) of one owner are
    // both kept; only a repeat of owner and signature is skipped.
    if (m->owner == method.owner && m->signature == method.signature) return;
  }
  r.methods.push_back(std::move(method));
  list.push_back(&r.methods.back());
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
  auto& map = R().componentsByName;
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) {
  auto& map = R().componentsByType;
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(std::string_view name) {
  auto& map = R().dataAssetsByName;
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second;
}

const DataAssetType* TypeRegistry::FindDataAsset(std::type_index type) {
  auto& map = R().dataAssetsByType;
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second;
}

const LoaderType* TypeRegistry::FindLoader(std::string_view extension) {
  for (const LoaderType& l : R().loaders) {
    // An exact match, so the dot and the letter case count: "png" does not find ".png".
    if (l.extension == extension) return &l;
  }
  return nullptr;
}

std::vector<std::string> TypeRegistry::LoaderExtensions() {
  std::vector<std::string> out;
  for (const LoaderType& l : R().loaders) out.push_back(l.extension);
  return out;
}

std::vector<const MethodType*> TypeRegistry::FindMethods(std::string_view name, Component& target) {
  std::vector<const MethodType*> out;
  auto& map = R().methodsByName;
  auto it = map.find(std::string(name));
  if (it == map.end()) return out;
  for (const MethodType* m : it->second) {
    // `accepts` is a dynamic_cast to the owner type, so methods registered on a base class are
    // found for derived targets too.
    if (m->accepts(target)) out.push_back(m);
  }
  return out;
}

std::string TypeRegistry::TypeName(std::type_index type) {
  if (const ComponentType* c = FindComponent(type)) return c->name;
  if (const DataAssetType* d = FindDataAsset(type)) return d->name;
  std::string name = DemangledTypeName(type);
  // Engine types read better without their namespace ("Transform", "Prefab").
  if (name.rfind("engine::", 0) == 0 && name.find("::", 8) == std::string::npos) name = name.substr(8);
  return name;
}

}  // namespace engine
