#pragma once
// The process-wide table of Java classes the bridge can reach, by fully qualified name. On this
// machine the simulated Android side registers its C++ stand-ins here; the Android build would ask
// the JVM instead (that JNI layer is not part of this tree). Thread-safe: classes are looked up on
// whatever thread makes a call, and a call in progress keeps its class alive even if it is removed.

#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/java_class_definition.hpp"

namespace engine {

class JavaBridge {
 public:
  // Adds a class, replacing one of the same name.
  static void Register(std::shared_ptr<const JavaClassDefinition> definition);
  // Removes the class of that name when it is `definition` (or any class of the name when
  // `definition` is null); false when nothing was removed.
  static bool Unregister(const std::string& name, const JavaClassDefinition* definition = nullptr);
  static std::shared_ptr<const JavaClassDefinition> Find(const std::string& name);
  static std::vector<std::string> RegisteredNames();
};

// Registers a class for its lifetime (tests and the simulated native side).
class ScopedJavaClass {
 public:
  explicit ScopedJavaClass(std::shared_ptr<const JavaClassDefinition> definition);
  ~ScopedJavaClass();
  ScopedJavaClass(const ScopedJavaClass&) = delete;
  ScopedJavaClass& operator=(const ScopedJavaClass&) = delete;

 private:
  std::shared_ptr<const JavaClassDefinition> definition_;
};

}  // namespace engine
