#pragma once
// A 2D circle collider of `radius` around the offset, in the object's local x-y plane. Under a
// non-uniform scale it becomes the matching ellipse.

#include "engine/physics/collider_2d.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  void VisitFields(FieldVisitor& v) override;

 protected:
  bool ContainsShapePoint(Vector2 p) const override;
  void WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
