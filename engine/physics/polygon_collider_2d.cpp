/*
 * Tests points against a polygon outline and finds the extent of that outline in the world. The
 * points change in two ways, through SetPoints and through a reading VisitFields, and both call
 * ShapeChanged once the new points are in place.
 */
#include "engine/physics/polygon_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

bool PolygonCollider2D::ContainsShapePoint(Vector2 p) const {
  const std::size_t n = points_.size();
  if (n < 3) return false;
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing edge is tested too.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    Vector2 a = points_[i], b = points_[j];
    // On an edge counts as inside: the cross product is zero and p lies between the ends.
    Vector2 ab = b - a, ap = p - a;
    float cross = ab.x * ap.y - ab.y * ap.x;
    float len2 = ab.SqrMagnitude();
    if (std::fabs(cross) <= 1e-6f * std::max(len2, 1e-12f) && Vector2::Dot(ap, ab) >= 0.0f &&
        Vector2::Dot(ap, ab) <= len2) {
      return true;
    }
    // Counts the edges to the right of p. Horizontal edges fail this test, so the division below
    // never sees b.y equal to a.y. In the square (0,0) to (4,4), p = (1,1) has only the edge at x
    // = 4 to its right: one flip, inside.
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

void PolygonCollider2D::WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const {
  // With no points the extent shrinks to the mapped local zero point.
  if (points_.empty()) {
    mn = mx = ToWorld(m, Vector2::Zero());
    return;
  }
  mn = mx = ToWorld(m, points_[0]);
  for (const Vector2& p : points_) {
    Vector2 w = ToWorld(m, p);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
  }
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("points", points_);
  if (v.GetMode() == FieldVisitor::Mode::Read) ShapeChanged();
}

}  // namespace engine
