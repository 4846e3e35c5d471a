#pragma once
// A node of the scene graph: a name, an active flag, a layer, a transform and components. A root
// object is owned by its scene; a child by its parent; a template (an object outside every scene) by
// whoever made it. Objects outside the loaded scenes are never woken or updated.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

class GameObject final : public Object {
 public:
  // A new root object in the world's active scene (woken at once when active).
  static GameObject* Create(std::string name);
  // A new object under `parent` (in the parent's scene).
  static GameObject* Create(std::string name, Transform& parent);
  // A new object outside every scene: a template, or a tree being built. Never woken until it is put
  // into a scene (World::Adopt).
  static std::unique_ptr<GameObject> CreateDetached(World& world, std::string name);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation wakes and enables components (see engine/core/README.md); ignored once destroyed.
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& GetTransform() const { return *transform_; }
  World& GetWorld() const { return *world_; }
  // The scene that holds this object (nullptr for templates and detached trees).
  Scene* GetScene() const { return scene_; }
  // Destroy has been called on this object or an ancestor.
  bool IsDestroyed() const { return destroyed_; }

  // Adds a component; on an active object it is woken (and enabled) before this returns.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  // Components in the order they were added (the transform first). Destroyed ones are gone at once.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first from this object; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Pre-order walk of this object and its descendants.
  template <class Fn>
  void Walk(Fn&& fn);

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  GameObject(World& world, std::string name);

  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine

#include "engine/core/component.hpp"

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
  if (includeInactive || activeInHierarchy_ || scene_ == nullptr) {
    if (auto* t = GetComponent<T>()) return t;
  }
  for (auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](auto& self, const GameObject& go) -> void {
    if (!includeInactive && !go.activeSelf_) return;
    for (auto& c : go.components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (auto& child : go.children_) self(self, *child);
  };
  visit(visit, *this);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parent_) {
    if (!includeInactive && !go->activeInHierarchy_ && go->scene_ != nullptr) continue;
    if (auto* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const GameObject* go = this; go; go = go->parent_) {
    if (!includeInactive && !go->activeInHierarchy_ && go->scene_ != nullptr) continue;
    for (auto* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class Fn>
void GameObject::Walk(Fn&& fn) {
  fn(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn);
}

}  // namespace engine
