/*
 * Keeps a call log and three scripted tables behind scriptMutex_, and applies them in two
 * overridden hooks. Intercept logs the call and then consults failures before answers; Delivers
 * checks the silenced callbacks. Scripts stay in force until Restore, and ClearCalls empties the
 * log without touching them.
 */
#include "native/scriptable_publisher_library.hpp"

namespace native {

// Shutdown has to run here, while the overrides and the script tables still exist; by the time the
// base destructor runs, both are gone.
ScriptablePublisherLibrary::~ScriptablePublisherLibrary() { Shutdown(); }

void ScriptablePublisherLibrary::Fail(const std::string& method, std::string message) {
  std::lock_guard lock(scriptMutex_);
  failures_[method] = std::move(message);
}

void ScriptablePublisherLibrary::Answer(const std::string& method, engine::JavaValue value) {
  std::lock_guard lock(scriptMutex_);
  answers_[method] = std::move(value);
}

void ScriptablePublisherLibrary::Silence(const std::string& callback) {
  std::lock_guard lock(scriptMutex_);
  silenced_.insert(callback);
}

void ScriptablePublisherLibrary::Restore(const std::string& name) {
  std::lock_guard lock(scriptMutex_);
  // The name is cleared from all three tables, whichever of them holds it; an unknown name changes
  // nothing.
  failures_.erase(name);
  answers_.erase(name);
  silenced_.erase(name);
}

std::vector<ScriptablePublisherLibrary::Call> ScriptablePublisherLibrary::Calls() const {
  std::lock_guard lock(scriptMutex_);
  // Returns a copy, so a test can walk the list while other threads go on recording.
  return calls_;
}

std::vector<ScriptablePublisherLibrary::Call> ScriptablePublisherLibrary::CallsOf(const std::string& method) const {
  std::lock_guard lock(scriptMutex_);
  std::vector<Call> out;
  for (const auto& c : calls_) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

void ScriptablePublisherLibrary::ClearCalls() {
  std::lock_guard lock(scriptMutex_);
  calls_.clear();
}

std::optional<engine::JavaValue> ScriptablePublisherLibrary::Intercept(const std::string& method,
                                                                       const engine::JavaArgs& args) {
  std::lock_guard lock(scriptMutex_);
  // Logged before the script is consulted, so calls that fail or get a scripted answer are counted
  // too.
  calls_.push_back({method, args, std::this_thread::get_id()});
  if (auto f = failures_.find(method); f != failures_.end()) {
    throw engine::JavaException("java.lang.RuntimeException", method + ": " + f->second);
  }
  // Reached only without a scripted failure, which therefore wins over an answer for the same
  // method; nullopt means nothing is scripted.
  if (auto a = answers_.find(method); a != answers_.end()) return a->second;
  return std::nullopt;
}

bool ScriptablePublisherLibrary::Delivers(const std::string& callback) const {
  std::lock_guard lock(scriptMutex_);
  return silenced_.count(callback) == 0;
}

}  // namespace native
