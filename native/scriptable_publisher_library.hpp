#pragma once
// The simulated library for tests: it records every call that reaches it (method, arguments, calling
// thread) and, on command, fails a method (a Java exception to the caller), answers a method with a
// given value instead (false for a refused show), or stays silent (a callback of its own is never
// delivered). Thread-safe.

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "native/publisher_library.hpp"

namespace native {

class ScriptablePublisherLibrary : public PublisherLibrary {
 public:
  struct Call {
    std::string method;
    engine::JavaArgs args;
    std::thread::id thread;
  };

  using PublisherLibrary::PublisherLibrary;
  ~ScriptablePublisherLibrary() override;

  // Every later call of `method` throws a Java exception with `message`.
  void Fail(const std::string& method, std::string message = "scripted failure");
  // Every later call of `method` answers `value` without the library's own behaviour.
  void Answer(const std::string& method, engine::JavaValue value);
  void Refuse(const std::string& method) { Answer(method, engine::JavaValue(false)); }
  // The library's own `callback` is never delivered (scripted Emit still is).
  void Silence(const std::string& callback);
  // Back to the library's own behaviour for `name` (method or callback).
  void Restore(const std::string& name);

  std::vector<Call> Calls() const;
  std::vector<Call> CallsOf(const std::string& method) const;
  int CountOf(const std::string& method) const { return static_cast<int>(CallsOf(method).size()); }
  void ClearCalls();

 protected:
  std::optional<engine::JavaValue> Intercept(const std::string& method, const engine::JavaArgs& args) override;
  bool Delivers(const std::string& callback) const override;

 private:
  mutable std::mutex scriptMutex_;
  std::vector<Call> calls_;
  std::map<std::string, std::string> failures_;
  std::map<std::string, engine::JavaValue> answers_;
  std::set<std::string> silenced_;
};

}  // namespace native
