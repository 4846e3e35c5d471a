#pragma once
// A Java class reached by name: static methods called by name with plain arguments, static fields
// read by name. Making one for a class the bridge does not know throws
// java.lang.ClassNotFoundException; an unknown method or field throws NoSuchMethodError or
// NoSuchFieldError; a failure inside the method reaches the caller as a JavaException. Cheap to make;
// usable from any thread.

#include <memory>
#include <string>
#include <utility>

#include "engine/bridge/java_args.hpp"
#include "engine/bridge/java_class_definition.hpp"
#include "engine/bridge/java_result.hpp"

namespace engine {

class JavaClass {
 public:
  explicit JavaClass(const std::string& name);

  const std::string& Name() const { return definition_->Name(); }

  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return detail::JavaResultAs<R>(CallStaticWith(method, JavaArgs::Of(std::forward<A>(args)...)), Name(), method);
  }
  JavaValue CallStaticWith(const std::string& method, const JavaArgs& args) const;

  template <class R>
  R GetStatic(const std::string& field) const {
    return detail::JavaResultAs<R>(GetStaticWith(field), Name(), field);
  }
  JavaValue GetStaticWith(const std::string& field) const;

 private:
  std::shared_ptr<const JavaClassDefinition> definition_;
};

}  // namespace engine
