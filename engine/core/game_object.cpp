/*
 * Builds game objects and attaches their components, leaving waking and activation to the world.
 * Each object is born with its transform as the first component, and later components are woken on
 * attachment only if the object is active and in the world. Ownership moves through unique_ptr,
 * while the raw pointers returned are only for access.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

// Popping one by one fixes the order, which std::vector does not promise; the transform, added
// first, goes last.
GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) { return World::Current().CreateGameObject(std::move(name)); }

GameObject* GameObject::Create(std::string name, Transform& parent) {
  World& world = parent.GetWorld();
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<GameObject> go(new GameObject(world, std::move(name)));
  return world.Adopt(std::move(go), &parent, false);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(World& world, std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(world, std::move(name)));
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  // Stored before the refresh so that the world works from the new flag.
  activeSelf_ = active;
  world_->RefreshActivation(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (destroyed_) {
    Log::Error("Cannot add a component to the destroyed object " + name_);
    return nullptr;
  }
  // On refusal the parameter still owns the component, which is destroyed on return.
  if (dynamic_cast<Transform*>(component.get())) {
    Log::Error("An object has exactly one transform; not adding another to " + name_);
    return nullptr;
  }
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // Waking comes last, so the component already has its owner and can be found through
  // GetComponent.
  if (activeInHierarchy_ && world_->InWorld(*this)) world_->WakeComponent(*c);
  return c;
}

}  // namespace engine
