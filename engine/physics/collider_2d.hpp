#pragma once
// Base of the 2D colliders that the point test finds. Shapes lie in the object's local x-y plane,
// shifted by `offset`, and follow the transform's x-y mapping (z is ignored). Like the 3D colliders,
// a 2D collider takes part in queries only while it is enabled, active in a loaded scene and alive.

#include <limits>

#include "engine/core/component.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/core/math/matrix4x4.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

class PhysicsWorld;

class Collider2D : public Component {
 public:
  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // The axis-aligned world box around the shape (z: the object's world z, no depth).
  Bounds WorldBounds() const;
  // Whether the world point lies inside the shape (its edge included).
  bool OverlapPoint(Vector2 worldPoint) const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // Whether a point in the shape's own space (local space minus the offset) is inside.
  virtual bool ContainsShapePoint(Vector2 p) const = 0;
  // The smallest and largest world x and y of the shape under the local-to-world mapping `m`
  // (shape space is local space shifted by the offset).
  virtual void WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const = 0;
  // Shapes call this when a field that changes the shape is written.
  void ShapeChanged() { cacheValid_ = false; }
  // A shape-space point mapped to world x-y.
  Vector2 ToWorld(const Matrix4x4& m, Vector2 p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Refresh() const;

  Vector2 offset_;
  int registryIndex_ = -1;

  mutable unsigned cachedVersion_ = std::numeric_limits<unsigned>::max();
  mutable bool cacheValid_ = false;
  // Inverse of the x-y mapping: local = inv * (world - translation).
  mutable float inv_[2][2] = {{1, 0}, {0, 1}};
  mutable Vector2 translation_;
  mutable bool invertible_ = false;
  mutable Vector2 worldMin_, worldMax_;
  mutable float worldZ_ = 0.0f;
};

}  // namespace engine
