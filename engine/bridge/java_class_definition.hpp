#pragma once
// The C++ stand-in for one Java class on this machine: its static methods and static fields by name.
// Built once, then registered with the bridge (JavaBridge::Register) and never changed, so it may be
// called from any thread; its method bodies must be thread-safe.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/bridge/java_args.hpp"
#include "engine/bridge/java_value.hpp"

namespace engine {

class JavaClassDefinition {
 public:
  using Method = std::function<JavaValue(const JavaArgs&)>;
  using FieldGetter = std::function<JavaValue()>;

  explicit JavaClassDefinition(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  JavaClassDefinition& StaticMethod(std::string name, Method method) {
    methods_[std::move(name)] = std::move(method);
    return *this;
  }
  JavaClassDefinition& StaticField(std::string name, FieldGetter getter) {
    fields_[std::move(name)] = std::move(getter);
    return *this;
  }
  JavaClassDefinition& StaticConstant(std::string name, JavaValue value) {
    return StaticField(std::move(name), [value = std::move(value)] { return value; });
  }

  const Method* FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
  }
  const FieldGetter* FindField(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
  }
  bool HasMethod(const std::string& name) const { return FindMethod(name) != nullptr; }

 private:
  std::string name_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, FieldGetter, std::less<>> fields_;
};

}  // namespace engine
