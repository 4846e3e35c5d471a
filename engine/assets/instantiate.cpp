/*
 * Makes live copies of object trees and separate copies of data assets. The object overloads end
 * in one function that clones the tree, fills the map from originals to copies and hands the copy
 * to the original's world; a component overload can then find its counterpart in the map. Data
 * assets go through their registered create and visit functions instead.
 */
#include "engine/assets/instantiate.hpp"

#include "engine/assets/object_cloner.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace detail {

GameObject* InstantiateWithMap(GameObject& original, Transform* parent, FieldCloner::ObjectMap& map) {
  if (original.IsDestroyed()) {
    Log::Error("Cannot instantiate the destroyed object " + original.Name());
    return nullptr;
  }
  std::vector<std::string> errors;
  std::unique_ptr<GameObject> copy = ObjectCloner::Clone(original, original.Name() + "(Clone)", errors, &map);
  // Clone errors are logged but do not stop the copy.
  for (const std::string& e : errors) Log::Error("Instantiate: " + e);
  if (!parent) {
    // At the scene root the copy stands where the original stands in the world.
    Transform& source = original.GetTransform();
    // A root has no parent, so its local values are its world values: an original at local x 1
    // under an unrotated, unscaled parent at x 10 gives a copy at x 11. This comes before the
    // adoption because the copy may wake there.
    copy->GetTransform().SetLocalPosition(source.Position());
    copy->GetTransform().SetLocalRotation(source.Rotation());
  }
  return original.GetWorld().Adopt(std::move(copy), parent, false);
}

}  // namespace detail

GameObject* Instantiate(const Prefab& original, Transform* parent) {
  FieldCloner::ObjectMap map;
  return detail::InstantiateWithMap(original.Root(), parent, map);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the template is empty");
    return nullptr;
  }
  return Instantiate(*original, parent);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
  FieldCloner::ObjectMap map;
  return detail::InstantiateWithMap(original, parent, map);
}

std::shared_ptr<Asset> InstantiateAsset(const Asset& original) {
  const DataAssetType* type = TypeRegistry::FindDataAsset(typeid(original));
  if (!type) {
    Log::Error("InstantiateAsset: " + TypeRegistry::TypeName(typeid(original)) + " is not a registered data asset type");
    return nullptr;
  }
  std::shared_ptr<Asset> copy = type->create();
  Asset& source = const_cast<Asset&>(original);  // only read: VisitFields is declared on non-const objects
  // Has no map, so object references keep their targets.
  FieldCloner cloner;
  std::string error;
  if (!cloner.Copy([&](FieldVisitor& v) { type->visit(source, v); }, [&](FieldVisitor& v) { type->visit(*copy, v); }, &error)) {
    Log::Error("InstantiateAsset: " + original.AssetName() + ": " + error);
  }
  copy->SetAssetIdentity("", original.AssetName() + "(Clone)");
  return copy;
}

}  // namespace engine
