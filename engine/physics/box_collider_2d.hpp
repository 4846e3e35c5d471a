#pragma once
// A 2D rectangle collider of `size` centred on the offset, in the object's local x-y plane.

#include "engine/physics/collider_2d.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);

  void VisitFields(FieldVisitor& v) override;

 protected:
  bool ContainsShapePoint(Vector2 p) const override;
  void WorldExtremes(const Matrix4x4& m, Vector2& mn, Vector2& mx) const override;

 private:
  Vector2 size_ = Vector2::One();
};

}  // namespace engine
