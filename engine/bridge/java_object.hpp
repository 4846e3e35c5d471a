#pragma once
// A Java object as the engine sees it: an instance of a named class whose methods are called by name
// and whose fields are read by name. On this machine an object is a C++ stand-in that defines its
// methods and fields when it is made; the Android build routes the same calls to the JVM. Objects are
// shared (std::shared_ptr) by everyone who holds them and may be called from any thread, so their
// method bodies must be thread-safe; the table of methods is fixed once the object is constructed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/bridge/java_args.hpp"
#include "engine/bridge/java_result.hpp"
#include "engine/bridge/java_value.hpp"

namespace engine {

class JavaObject : public std::enable_shared_from_this<JavaObject> {
 public:
  using Method = std::function<JavaValue(const JavaArgs&)>;
  using FieldGetter = std::function<JavaValue()>;

  explicit JavaObject(std::string className);
  virtual ~JavaObject();
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& ClassName() const { return className_; }

  // Calls an instance method by name. An unknown method throws java.lang.NoSuchMethodError; a
  // failure inside the method reaches the caller as a JavaException.
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) {
    return detail::JavaResultAs<R>(CallWith(method, JavaArgs::Of(std::forward<A>(args)...)), className_, method);
  }
  JavaValue CallWith(const std::string& method, const JavaArgs& args);

  // Reads an instance field by name; an unknown field throws java.lang.NoSuchFieldError.
  template <class R>
  R Get(const std::string& field) {
    return detail::JavaResultAs<R>(GetWith(field), className_, field);
  }
  JavaValue GetWith(const std::string& field);

  bool HasMethod(const std::string& method) const { return methods_.count(method) > 0; }

 protected:
  // Called from the constructor of a stand-in: the methods and fields it answers.
  void DefineMethod(std::string name, Method method);
  void DefineField(std::string name, FieldGetter getter);

 private:
  std::string className_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, FieldGetter, std::less<>> fields_;
};

// A C++ object that implements a named Java interface, handed to Java code (as a callback receiver).
// Java calls its methods by name, with arguments, on whatever thread it likes.
class JavaProxy : public JavaObject {
 public:
  explicit JavaProxy(std::string interfaceName) : JavaObject(std::move(interfaceName)) {}
  const std::string& InterfaceName() const { return ClassName(); }
  bool Implements(const std::string& interfaceName) const { return interfaceName == ClassName(); }
};

// Wraps a failure of a stand-in's method body as the Java exception its caller sees.
[[noreturn]] void RethrowAsJavaException(const std::string& owner, const std::string& method);

}  // namespace engine
