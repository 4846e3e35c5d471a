/*
 * Copies a tree of objects in two passes. CopyObject walks the source depth first, makes the
 * objects and components and notes the originals with their copies in the map; Clone then copies
 * the component fields pair by pair through a FieldCloner that is given this map. The fields wait
 * for the second pass because a reference may point to an object visited later, whose copy must
 * already be in the map.
 */
#include "engine/assets/object_cloner.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

struct Pair {
  Component* source;
  Component* copy;
};

void CopyObject(GameObject& source, GameObject& copy, FieldCloner::ObjectMap& map, std::vector<Pair>& pairs,
                std::vector<std::string>& errors, const std::string& path) {
  map[&source] = &copy;
  map[&source.GetTransform()] = &copy.GetTransform();
  copy.SetLayer(source.Layer());
  Transform& st = source.GetTransform();
  Transform& ct = copy.GetTransform();
  ct.SetLocalPosition(st.LocalPosition());
  ct.SetLocalRotation(st.LocalRotation());
  ct.SetLocalScale(st.LocalScale());
  for (auto& c : source.Components()) {
    // The copy has its own transform from the start, so the source's is not added again; its
    // values were set above.
    if (dynamic_cast<Transform*>(c.get())) continue;
    const ComponentType* type = TypeRegistry::FindComponent(TypeOf(*c));
    if (!type) {
      errors.push_back("object '" + path + "': a component of the unregistered type " + TypeRegistry::TypeName(TypeOf(*c)) +
                       " cannot be copied and is left out");
      continue;
    }
    Component* made = copy.AddComponent(type->create());
    if (!made) continue;
    if (!c->Enabled()) made->SetEnabled(false);
    map[c.get()] = made;
    pairs.push_back({c.get(), made});
  }
  for (Transform* child : st.Children()) {
    GameObject& childSource = child->GetGameObject();
    GameObject* childCopy = GameObject::Create(childSource.Name(), ct);
    CopyObject(childSource, *childCopy, map, pairs, errors, path + "/" + childSource.Name());
  }
  // Last, so that building the children below an inactive copy wakes nothing either way.
  if (!source.ActiveSelf()) copy.SetActive(false);
}

}  // namespace

std::unique_ptr<GameObject> ObjectCloner::Clone(GameObject& source, std::string rootName, std::vector<std::string>& errors,
                                                FieldCloner::ObjectMap* mapOut) {
  FieldCloner::ObjectMap local;
  FieldCloner::ObjectMap& map = mapOut ? *mapOut : local;
  std::unique_ptr<GameObject> root = GameObject::CreateDetached(source.GetWorld(), std::move(rootName));
  std::vector<Pair> pairs;
  CopyObject(source, *root, map, pairs, errors, source.Name());
  FieldCloner cloner(&map);
  // A failed copy adds a line to `errors` and the loop goes on, so the tree is returned in any
  // case and the caller has to look at `errors`.
  for (const Pair& p : pairs) {
    std::string error;
    if (!cloner.Copy(*p.source, *p.copy, &error)) {
      errors.push_back("object '" + p.source->Name() + "', component " + TypeRegistry::TypeName(TypeOf(*p.source)) + ": " + error);
    }
  }
  return root;
}

}  // namespace engine
