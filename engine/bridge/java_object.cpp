/*
 * Dispatches calls and field reads on an instance through its two name tables, and holds the
 * translation of C++ failures into Java ones that static calls use as well.
 */
#include "engine/bridge/java_object.hpp"

#include <exception>

namespace engine {

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {}
JavaObject::~JavaObject() = default;

// Defining a name again replaces the earlier body.
void JavaObject::DefineMethod(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }

void JavaObject::DefineField(std::string name, FieldGetter getter) { fields_[std::move(name)] = std::move(getter); }

JavaValue JavaObject::CallWith(const std::string& method, const JavaArgs& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    throw JavaException("java.lang.NoSuchMethodError", "no method " + method + " in " + className_);
  }
  try {
    return it->second(args);
  } catch (...) {
    RethrowAsJavaException(className_, method);
  }
}

JavaValue JavaObject::GetWith(const std::string& field) {
  auto it = fields_.find(field);
  if (it == fields_.end()) {
    throw JavaException("java.lang.NoSuchFieldError", "no field " + field + " in " + className_);
  }
  try {
    return it->second();
  } catch (...) {
    RethrowAsJavaException(className_, field);
  }
}

// Must be called from within a catch handler: the bare throw picks up the exception being handled,
// and with none active the program terminates. A std::exception saying "bad" from method run of
// a.B becomes "java.lang.RuntimeException: a.B.run: bad".
void RethrowAsJavaException(const std::string& owner, const std::string& method) {
  try {
    throw;
  } catch (const JavaException&) {
    throw;
  } catch (const std::exception& e) {
    throw JavaException("java.lang.RuntimeException", owner + "." + method + ": " + e.what());
  } catch (...) {
    throw JavaException("java.lang.RuntimeException", owner + "." + method + ": unknown failure");
  }
}

}  // namespace engine
