#pragma once
// A 2D polygon collider: one closed outline of points (local x-y, shifted by the offset), convex or
// not; a point is inside by the even-odd rule, its edges included. Fewer than three points: empty.

#include <vector>

#include "engine/physics/collider_2d.hpp"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void VisitFields(FieldVisitor& v) override;

 protected:
  bool ContainsShapePoint(Vector2 p) const override;
  void WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
