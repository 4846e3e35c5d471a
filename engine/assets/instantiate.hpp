#pragma once
// Live copies of templates and objects, and run-time copies of data assets.
//
// Instantiate copies the whole tree (the copy's root is named after the original with "(Clone)"
// appended; the objects under it keep their names), remaps every reference inside the tree to the
// copy's own objects and components, copies no run-time event subscribers, and puts the copy under
// `parent` (keeping its local position) or at the root of the active scene (at the original's world
// position), where it wakes as the life cycle says. The original, a template, is never woken.

#include <memory>
#include <type_traits>

#include "engine/assets/field_cloner.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class Transform;

GameObject* Instantiate(const Prefab& original, Transform* parent = nullptr);
// nullptr (logged) for an empty template.
GameObject* Instantiate(const std::shared_ptr<Prefab>& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
// Copies the component's object (and what lies under it); returns the copy's matching component.
template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
C* Instantiate(C& original, Transform* parent = nullptr);

// A run-time copy of a data asset of a registered type: independent of the original (nested assets
// are shared, as references), named "<name>(Clone)", without a resource path. nullptr (logged) for
// types that are not registered data assets.
std::shared_ptr<Asset> InstantiateAsset(const Asset& original);
template <class A>
std::shared_ptr<A> InstantiateAsset(const A& original) {
  return std::dynamic_pointer_cast<A>(InstantiateAsset(static_cast<const Asset&>(original)));
}
template <class A>
std::shared_ptr<A> InstantiateAsset(const std::shared_ptr<A>& original) {
  return original ? InstantiateAsset(*original) : nullptr;
}

namespace detail {
GameObject* InstantiateWithMap(GameObject& original, Transform* parent, FieldCloner::ObjectMap& map);
}

template <class C, class>
C* Instantiate(C& original, Transform* parent) {
  FieldCloner::ObjectMap map;
  if (!detail::InstantiateWithMap(original.GetGameObject(), parent, map)) return nullptr;
  auto it = map.find(&original);
  return it == map.end() ? nullptr : dynamic_cast<C*>(it->second);
}

}  // namespace engine
