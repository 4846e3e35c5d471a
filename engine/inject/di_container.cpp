/*
 * Answers a resolve by looking up a type and identifier in a list of bindings, here first and then
 * in the parents, and turning the binding found into an instance. ResolvePointer picks the
 * container; Provide returns the kept instance or runs the binding's factory. Factories receive
 * the container, so making one object can resolve others and re-enter this code before the first
 * call is done. Failures travel as exceptions up to an optional resolve, which logs them, or to
 * the caller.
 */
#include "engine/inject/di_container.hpp"

#include <algorithm>

#include "engine/assets/object_cloner.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

DiContainer::DiContainer(World& world, DiContainer* parent, Scene* scene) : world_(world), parent_(parent), scene_(scene) {}

DiContainer::~DiContainer() = default;

Scene* DiContainer::TargetScene() const { return scene_ ? scene_ : &world_.Scenes().KeptScene(); }

DiContainer::Binding& DiContainer::Add(std::type_index type, std::string id, std::string typeName) {
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](auto& b) { return b->type == type && b->id == id; });
  if (it != bindings_.end()) {
    Log::Warning("The container binds " + typeName + (id.empty() ? "" : " '" + id + "'") + " again; the new binding replaces the old");
    bindings_.erase(it);
  }
  auto binding = std::make_unique<Binding>(Binding{type, std::move(id), std::move(typeName), false, false, {}, std::nullopt, false});
  // Each binding has its own heap block, so the pointer a builder holds stays valid while the list
  // grows.
  bindings_.push_back(std::move(binding));
  return *bindings_.back();
}

DiContainer::Binding* DiContainer::FindHere(std::type_index type, std::string_view id) const {
  for (auto& b : bindings_) {
    if (b->type == type && b->id == id) return b.get();
  }
  return nullptr;
}

bool DiContainer::HasBinding(std::type_index type, std::string_view id) const {
  for (const DiContainer* c = this; c; c = c->parent_) {
    if (c->FindHere(type, id)) return true;
  }
  return false;
}

bool DiContainer::Unbind(std::type_index type, std::string_view id) {
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](auto& b) { return b->type == type && b->id == id; });
  if (it == bindings_.end()) return false;
  bindings_.erase(it);
  return true;
}

void* DiContainer::Provide(Binding& b) {
  if (!b.transient && b.cached) {
    // Only an instance owned elsewhere can die behind the container's back. A plain object gives
    // an empty handle and skips the test. The dead entry stays cached, so later resolves throw too
    // instead of making a replacement.
    if (!b.cached->owner && b.cached->object.TokenPtr() && !b.cached->object.IsAlive()) {
      throw InjectionError("the " + b.typeName + " bound in the container has been destroyed");
    }
    return b.cached->pointer;
  }
  if (!b.make) throw InjectionError("the binding of " + b.typeName + " says nothing about where its instance comes from");
  // If A's factory resolves B and B's resolves A, the second call for A finds the flag still set
  // and throws here instead of recursing without end.
  if (b.making) throw InjectionError("circular dependency: making " + b.typeName + " needs " + b.typeName);
  b.making = true;
  Instance made;
  try {
    made = b.make(*this);
  } catch (...) {
    // Cleared on failure too, so a later resolve tries the factory again rather than reporting a
    // cycle.
    b.making = false;
    throw;
  }
  b.making = false;
  if (!made.pointer) throw InjectionError("no " + b.typeName + " could be made");
  if (!b.transient) b.cached = made;
  else if (made.owner) transients_.push_back(made.owner);
  return made.pointer;
}

void* DiContainer::ResolvePointer(std::type_index type, std::string_view id, bool required) {
  for (DiContainer* c = this; c; c = c->parent_) {
    Binding* b = c->FindHere(type, id);
    if (!b) continue;
    // The nearest binding decides: if it fails, the parents are not tried. Its factory gets the
    // container that holds it, so a project binding resolved through a scene's container cannot
    // see the scene's bindings.
    if (required) return c->Provide(*b);
    try {
      return c->Provide(*b);
    } catch (const std::exception& e) {
      Log::Error(std::string("Dependency injection: ") + e.what());
      return nullptr;
    }
  }
  if (required) {
    throw InjectionError("nothing is bound as " + DemangledTypeName(type) + (id.empty() ? "" : " with the identifier '" + std::string(id) + "'"));
  }
  return nullptr;
}

void DiContainer::MakeEager() {
  // A binding made here may add others; walk by index over what is there now.
  std::size_t count = bindings_.size();
  // The second test covers a factory that unbinds something and shortens the list during the walk.
  for (std::size_t i = 0; i < count && i < bindings_.size(); ++i) {
    Binding& b = *bindings_[i];
    if (!b.eager || b.cached) continue;
    Guard("Dependency injection of " + b.typeName, [&] { Provide(b); });
  }
}

void DiContainer::InjectGameObject(GameObject& root) {
  // Targets are gathered as handles before the first Inject runs, so an Inject may change the
  // tree, and a component destroyed meanwhile is skipped.
  std::vector<Handle<Component>> targets;
  root.Walk([&](GameObject& go) {
    for (auto& c : go.Components()) {
      if (dynamic_cast<Injectable*>(c.get())) targets.emplace_back(c.get());
    }
  });
  for (auto& h : targets) {
    Component* c = h.Get();
    if (!c) continue;
    Guard("Dependency injection into " + c->Name(), [&] { Inject(*dynamic_cast<Injectable*>(c)); });
  }
}

GameObject* DiContainer::InstantiateInjected(const std::shared_ptr<Prefab>& original, const std::function<Object*(GameObject&)>& find) {
  if (!original) throw InjectionError("the template to copy is empty");
  // Open until this function returns, so the copy wakes after its injection.
  World::LifecycleBatch batch(world_);
  std::vector<std::string> errors;
  std::unique_ptr<GameObject> copy = ObjectCloner::Clone(original->Root(), original->Root().Name() + "(Clone)", errors);
  for (const std::string& e : errors) Log::Error("Dependency injection: " + e);
  GameObject* root = world_.Adopt(std::move(copy), *TargetScene());
  // Checked before injection, so a copy without the bound type is dropped before any of its
  // components takes dependencies.
  if (!find(*root)) {
    world_.Destroy(root);
    throw InjectionError("the template '" + original->Root().Name() + "' has no component of the bound type");
  }
  InjectGameObject(*root);
  return root;
}

}  // namespace engine
