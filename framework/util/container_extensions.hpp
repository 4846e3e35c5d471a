#pragma once
// Panel parameters in the project's dependency-injection container: values bound under an
// identifier (the parameter's key) that a panel resolves when it opens. A value is bound under its
// type; with interface binding, under each interface it is declared to implement (C++ knows no
// interfaces of a type at run time, so a Param lists them). Binding a key again replaces the earlier
// binding. Static; main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/inject/di_container.hpp"
#include "engine/inject/injection.hpp"

namespace Quelvar::Core::Extensions {

class ContainerExtensions {
 public:
  // One parameter value with the bindings it can make: its own type, and the interfaces added
  // with As<I>().
  class Param {
   public:
    Param() = default;
    template <class T>
    Param(std::shared_ptr<T> value) {
      if (!value) return;
      self_ = [value](engine::DiContainer& c, const std::string& key) { Rebind<T>(c, key, value); };
    }
    template <class T>
    static Param Of(std::shared_ptr<T> value) {
      return Param(std::move(value));
    }
    // Declares that the value implements I (a base class of it).
    template <class I, class T>
    Param& As(const std::shared_ptr<T>& value) {
      std::shared_ptr<I> asInterface = value;
      interfaces_.push_back([asInterface](engine::DiContainer& c, const std::string& key) { Rebind<I>(c, key, asInterface); });
      return *this;
    }
    bool Empty() const { return !self_; }

   private:
    friend class ContainerExtensions;
    std::function<void(engine::DiContainer&, const std::string&)> self_;
    std::vector<std::function<void(engine::DiContainer&, const std::string&)>> interfaces_;
  };

  // Nothing for a missing value; else the value's type under `key`, replacing a binding there.
  template <class T>
  static void AddPanelsParams(const std::string& key, std::shared_ptr<T> data) {
    if (!data) return;
    Rebind<T>(Container(), key, std::move(data));
  }
  // Nothing for a missing map; else each entry as above, its key as the identifier.
  static void AddPanelsParams(const std::map<std::string, Param>* addParams);
  // Nothing for a missing map; else each entry under each interface it was declared with.
  static void AddPanelsParamsWithInterfaceBinding(const std::map<std::string, Param>* addParams);

  // T under `key`; throws engine::InjectionError when nothing is bound.
  template <class T>
  static T& GetDataFromContainer(const std::string& key) {
    return Container().Resolve<T>(key);
  }

 private:
  static engine::DiContainer& Container() { return engine::Injection::Current().Project(); }
  template <class T>
  static void Rebind(engine::DiContainer& c, const std::string& key, std::shared_ptr<T> value) {
    c.Unbind<T>(key);
    c.BindInstance<T>(std::move(value), key);
  }
};

}  // namespace Quelvar::Core::Extensions
