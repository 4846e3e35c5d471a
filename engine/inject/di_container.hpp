#pragma once
// A small dependency-injection container. A binding is a type, optionally with an identifier, and
// says where its instance comes from: a given instance, a new object (made on the first resolve, or
// eagerly when the container is built), what a function makes, or the component of a new copy of a
// template. One instance is kept per binding (Cached, the default) or one made per resolve
// (Transient). A resolve the container cannot answer goes to its parent (a scene's container to the
// project's). Objects the container makes that are Injectable are injected before anyone gets them.
// Main thread.
//
//   container.Bind<GameUIManager>().Eager();
//   container.Bind<GameBootstrap>().FromTemplate(gameBootstrapTemplate);
//   container.BindInstance(std::make_shared<int>(3), "columns");
//   auto& ui = container.Resolve<GameUIManager>();

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/prefab.hpp"
#include "engine/assets/type_name.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/inject/injectable.hpp"

namespace engine {

class World;
class Scene;
class GameObject;
class Transform;

// A resolve that cannot be answered (nothing bound, a destroyed instance, a cycle, a template without
// the component).
class InjectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DiContainer {
  struct Binding;

 public:
  // `scene`: where copies of templates go (nullptr: the scene of objects kept across scene changes).
  explicit DiContainer(World& world, DiContainer* parent = nullptr, Scene* scene = nullptr);
  ~DiContainer();
  DiContainer(const DiContainer&) = delete;
  DiContainer& operator=(const DiContainer&) = delete;

  template <class T>
  class BindingBuilder {
   public:
    // A new T, default constructed (the default for a default-constructible T).
    BindingBuilder& FromNew() {
      if constexpr (std::is_default_constructible_v<T>) {
        binding_->make = [](DiContainer& c) { return c.Own<T>(std::make_shared<T>()); };
      }
      return *this;
    }
    // The given instance, shared with the container.
    BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
      binding_->make = [instance](DiContainer&) { return Instance{instance.get(), instance, {}}; };
      return *this;
    }
    // An instance that something else owns (a component of a scene, say). A component or object that
    // is destroyed resolves to nothing from then on.
    BindingBuilder& FromInstance(T& instance) {
      T* pointer = &instance;
      binding_->make = [pointer](DiContainer&) { return Instance{pointer, nullptr, ObjectHandle(pointer)}; };
      return *this;
    }
    // What the function makes (it may resolve other bindings from the container).
    BindingBuilder& FromMethod(std::function<std::shared_ptr<T>(DiContainer&)> make) {
      binding_->make = [make = std::move(make)](DiContainer& c) { return c.Own<T>(make(c)); };
      return *this;
    }
    // The T on a new copy of the template (on its root or below): the copy goes into the container's
    // scene, its Injectable components are injected, and then it wakes.
    BindingBuilder& FromTemplate(std::shared_ptr<Prefab> original) {
      static_assert(std::is_base_of_v<Object, T>, "FromTemplate binds a component type");
      binding_->make = [original](DiContainer& c) { return c.MakeFromTemplate<T>(original); };
      return *this;
    }
    // One instance for every resolve, made on the first (the default).
    BindingBuilder& Cached() {
      binding_->transient = false;
      return *this;
    }
    // A new instance for every resolve.
    BindingBuilder& Transient() {
      binding_->transient = true;
      return *this;
    }
    // Made as soon as the container's installers have run, not on the first resolve.
    BindingBuilder& Eager() {
      binding_->eager = true;
      return *this;
    }

   private:
    friend class DiContainer;
    explicit BindingBuilder(Binding* binding) : binding_(binding) {}
    Binding* binding_;
  };

  // A binding of T under `id` (empty: T alone). Binding a type and identifier again replaces the
  // earlier binding, with a warning.
  template <class T>
  BindingBuilder<T> Bind(std::string id = {}) {
    Binding& b = Add(typeid(T), std::move(id), DemangledTypeName(typeid(T)));
    BindingBuilder<T> builder(&b);
    builder.FromNew();
    return builder;
  }
  template <class T>
  void BindInstance(std::shared_ptr<T> instance, std::string id = {}) {
    Bind<T>(std::move(id)).FromInstance(std::move(instance));
  }

  // The instance of T under `id`, from this container or a parent; nullptr when nothing is bound
  // (silently) or it cannot be made (logged).
  template <class T>
  T* TryResolve(std::string_view id = {}) {
    return static_cast<T*>(ResolvePointer(typeid(T), id, false));
  }
  // As TryResolve, but throws InjectionError instead of answering nullptr.
  template <class T>
  T& Resolve(std::string_view id = {}) {
    return *static_cast<T*>(ResolvePointer(typeid(T), id, true));
  }

  // Whether T under `id` is bound here or in a parent.
  template <class T>
  bool HasBinding(std::string_view id = {}) const {
    return HasBinding(typeid(T), id);
  }
  bool HasBinding(std::type_index type, std::string_view id) const;
  // Removes the binding from this container (not from parents); false when it had none. An instance
  // the container owned alone is freed; objects in scenes stay.
  template <class T>
  bool Unbind(std::string_view id = {}) {
    return Unbind(typeid(T), id);
  }
  bool Unbind(std::type_index type, std::string_view id);

  // Makes the eager bindings that have no instance yet, in binding order (after the installers ran).
  void MakeEager();
  void Inject(Injectable& target) { target.Inject(*this); }
  // Injects every Injectable component of the tree, in pre-order, each failure logged.
  void InjectGameObject(GameObject& root);

  DiContainer* Parent() const { return parent_; }
  Scene* TargetScene() const;
  World& GetWorld() const { return world_; }

 private:
  struct Instance {
    void* pointer = nullptr;
    std::shared_ptr<void> owner;  // set when the container owns (or shares) the instance
    Handle<Object> object;        // set for scene objects, whose death ends the instance
  };
  struct Binding {
    std::type_index type;
    std::string id;
    std::string typeName;
    bool transient = false;
    bool eager = false;
    std::function<Instance(DiContainer&)> make;
    std::optional<Instance> cached;
    bool making = false;
  };

  template <class U>
  static Handle<Object> ObjectHandle(U* pointer) {
    if constexpr (std::is_base_of_v<Object, U>) return Handle<Object>(pointer);
    else return {};
  }
  template <class T>
  Instance Own(std::shared_ptr<T> made) {
    if (!made) throw InjectionError("the factory of " + DemangledTypeName(typeid(T)) + " made nothing");
    if constexpr (std::is_base_of_v<Injectable, T>) Inject(*made);
    return Instance{made.get(), made, {}};
  }
  template <class T>
  Instance MakeFromTemplate(const std::shared_ptr<Prefab>& original) {
    Object* found = nullptr;
    GameObject* root = InstantiateInjected(original, [&found](GameObject& r) { return found = FindInTree<T>(r); });
    (void)root;
    return Instance{dynamic_cast<T*>(found), nullptr, Handle<Object>(found)};
  }
  template <class T>
  static Object* FindInTree(GameObject& root);
  // Copies the template into the target scene inside a life-cycle batch, finds the bound component
  // (`find`), injects the copy and lets it wake; throws when the component is missing.
  GameObject* InstantiateInjected(const std::shared_ptr<Prefab>& original, const std::function<Object*(GameObject&)>& find);

  Binding& Add(std::type_index type, std::string id, std::string typeName);
  Binding* FindHere(std::type_index type, std::string_view id) const;
  void* ResolvePointer(std::type_index type, std::string_view id, bool required);
  void* Provide(Binding& binding);

  World& world_;
  DiContainer* parent_;
  Scene* scene_;
  std::vector<std::unique_ptr<Binding>> bindings_;
  // Transient instances the container made and owns: callers get a reference, so they live as long
  // as the container does.
  std::vector<std::shared_ptr<void>> transients_;
};

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
Object* DiContainer::FindInTree(GameObject& root) {
  if constexpr (std::is_base_of_v<Component, T>) return root.GetComponentInChildren<T>(true);
  else return nullptr;
}
}  // namespace engine
