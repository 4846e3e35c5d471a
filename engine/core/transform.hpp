#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy (parent, ordered
// children). Every object has exactly one, created with it and destroyed with it. Units are world
// units; rotations are quaternions, Euler angles in degrees. World values are derived from the parent
// chain and cached until something above them changes.

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math/matrix4x4.hpp"
#include "engine/core/math/quaternion.hpp"
#include "engine/core/math/vector3.hpp"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;

  // ---- hierarchy ----
  Transform* Parent() const;
  // Moves this object under `parent` (nullptr: to the root of its scene). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are. Refused (logged) for
  // a parent inside this object's own subtree, and ignored for destroyed objects.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A copy of the child list, safe to use while children are destroyed or moved.
  std::vector<Transform*> Children() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view nameOrPath) const;
  Transform& Root();
  bool IsChildOf(const Transform& other) const;

  // ---- local values ----
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion r);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // ---- world values ----
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion r);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // The world scale as far as a vector can say it (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const;

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

  // Bumped whenever this transform's world matrix may have changed; renderers use it to cache.
  unsigned Version() const { return version_; }

 private:
  friend class World;
  void Invalidate();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  mutable Matrix4x4 world_;
  mutable bool worldDirty_ = true;
  unsigned version_ = 0;
};

}  // namespace engine
