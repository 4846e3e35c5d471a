/*
 * Manages an object's place in the hierarchy and derives its world values from the parent chain.
 * The links themselves live in the game objects and the scene's root list; this code reads and
 * reorders them, and leaves moves between owners to World. Local setters mark the subtree dirty,
 * and the matrix is rebuilt at the next read, parents first. World rotation and scale are not
 * cached but worked out up the chain on each call.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"

namespace engine {

Transform* Transform::Parent() const {
  GameObject* p = GetGameObject().parent_;
  return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& go = GetGameObject();
  if (go.destroyed_) return;
  if (parent == Parent()) return;
  // A cycle would make the parent walks in Root and IsChildOf run forever.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot make " + go.Name() + " a child of its own descendant " + parent->Name());
    return;
  }
  if (parent && parent->GetGameObject().destroyed_) return;
  World& world = go.GetWorld();
  Scene* scene = go.scene_;
  // Like the checks above, this comes before the detach, so a refused move leaves the object where
  // it was.
  if (!parent && !scene) {
    Log::Error("An object outside the scenes has no scene root to move to: " + go.Name());
    return;
  }
  // World values are read while the old parent is still linked; after the move they would be
  // derived from the new one.
  Vector3 p = Position();
  Quaternion r = Rotation();
  Vector3 s = LossyScale();
  auto owned = world.DetachFromOwner(go);
  if (!owned) return;
  if (parent) world.AttachTo(std::move(owned), &parent->GetGameObject(), nullptr);
  else world.AttachTo(std::move(owned), nullptr, scene);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    // World scale 6 under a parent of scale 2 becomes local 3. A parent axis of 0 gives 0 instead
    // of a division by zero.
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    SetLocalScale({ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0});
  }
  world.RefreshActivation(&go);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  auto& children = GetGameObject().children_;
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[index]->transform_;
}

std::vector<Transform*> Transform::Children() const {
  std::vector<Transform*> out;
  for (auto& c : GetGameObject().children_) out.push_back(c->transform_);
  return out;
}

int Transform::GetSiblingIndex() const {
  GameObject& go = GetGameObject();
  const auto* list = go.parent_ ? &go.parent_->children_ : (go.scene_ ? &go.scene_->roots_ : nullptr);
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == &go) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& go = GetGameObject();
  auto* list = go.parent_ ? &go.parent_->children_ : (go.scene_ ? &go.scene_->roots_ : nullptr);
  if (!list) return;
  int current = GetSiblingIndex();
  // Clamping lets SetAsLastSibling pass a huge index. The index is the final place, counted after
  // removal: moving A to 2 in A, B, C, D gives B, C, A, D.
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (index == current) return;
  auto owned = std::move((*list)[current]);
  list->erase(list->begin() + current);
  list->insert(list->begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each step takes the first child of that name and never backtracks: if two children are called
// "A" and only the second holds "B", "A/B" gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : at->GetGameObject().children_) {
      if (c->Name() == name) {
        next = c->transform_;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this transform and counts as absent.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (Transform* p = t->Parent()) t = p;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->Parent()) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::Invalidate() {
  // A dirty transform's descendants are all dirty already: a world matrix is only ever made clean
  // after its parent's, so a clean descendant under a dirty ancestor cannot exist. Their versions
  // moved when they became dirty, which is all a cache keyed on the version needs.
  if (worldDirty_) return;
  // The version moves once per change from clean to dirty, so several setters without a matrix
  // read between them raise it by at most one.
  ++version_;
  worldDirty_ = true;
  for (auto& c : GetGameObject().children_) c->transform_->Invalidate();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion r) {
  localRotation_ = r.Normalized();
  Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Invalidate();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    Transform* parent = Parent();
    // The parent's matrix is made clean before this one's flag is cleared, which is the rule
    // Invalidate relies on to stop early.
    world_ = parent ? parent->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vector3 Transform::Position() const {
  const Matrix4x4& m = LocalToWorldMatrix();
  // The first index is the column, so m[3] holds the translation.
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vector3 p) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? (parent->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion r) {
  Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse must stand on the left;
  // quaternion products do not commute.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * r : r);
}

Vector3 Transform::LossyScale() const {
  Transform* parent = Parent();
  if (!parent) return localScale_;
  return Vector3::Scale(parent->LossyScale(), localScale_);
}

}  // namespace engine
