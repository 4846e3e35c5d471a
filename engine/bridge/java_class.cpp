/*
 * Resolves the class once, at construction, and then looks up members by name on each call.
 * Failures inside a member's body all pass through RethrowAsJavaException.
 */
#include "engine/bridge/java_class.hpp"

#include "engine/bridge/java_bridge.hpp"
#include "engine/bridge/java_object.hpp"

namespace engine {

// Sharing ownership keeps this definition usable after it is unregistered or replaced in the
// bridge.
JavaClass::JavaClass(const std::string& name) : definition_(JavaBridge::Find(name)) {
  if (!definition_) throw JavaException("java.lang.ClassNotFoundException", name);
}

JavaValue JavaClass::CallStaticWith(const std::string& method, const JavaArgs& args) const {
  const auto* fn = definition_->FindMethod(method);
  if (!fn) throw JavaException("java.lang.NoSuchMethodError", "no static method " + method + " in " + Name());
  try {
    return (*fn)(args);
  } catch (...) {
    // This call never returns, so no value is needed after the handler.
    RethrowAsJavaException(Name(), method);
  }
}

JavaValue JavaClass::GetStaticWith(const std::string& field) const {
  const auto* getter = definition_->FindField(field);
  if (!getter) throw JavaException("java.lang.NoSuchFieldError", "no static field " + field + " in " + Name());
  try {
    return (*getter)();
  } catch (...) {
    RethrowAsJavaException(Name(), field);
  }
}

}  // namespace engine
