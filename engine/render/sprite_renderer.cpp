/*
 * Computes a sprite's world bounds and passes its drawing on to the render context, with both
 * mirroring flags kept out of the transform matrix and applied separately.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Bounds SpriteRenderer::GetBounds() const {
  const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
  if (!sprite_) return Bounds(m.MultiplyPoint(Vector3::Zero()), Vector3::Zero());
  Bounds local = sprite_->LocalBounds();
  Vector3 mn = local.Min(), mx = local.Max();
  // Flips mirror the sprite about its pivot.
  if (flipX_) {
    // Mirroring negates and swaps the limits, so min stays below max: -1..3 becomes -3..1. The old
    // minimum is saved because the next line overwrites it.
    float x = mn.x;
    mn.x = -mx.x;
    mx.x = -x;
  }
  if (flipY_) {
    float y = mn.y;
    mn.y = -mx.y;
    mx.y = -y;
  }
  // All four corners are transformed, since under rotation any of them can be the extreme one.
  Bounds world(m.MultiplyPoint({mn.x, mn.y, 0.0f}), Vector3::Zero());
  world.Encapsulate(m.MultiplyPoint({mx.x, mn.y, 0.0f}));
  world.Encapsulate(m.MultiplyPoint({mn.x, mx.y, 0.0f}));
  world.Encapsulate(m.MultiplyPoint({mx.x, mx.y, 0.0f}));
  return world;
}

void SpriteRenderer::Draw(const RenderContext& context) {
  if (!sprite_) return;
  Affine2D localToTarget = context.view.PlaneToTarget(GetTransform().LocalToWorldMatrix());
  context.DrawSprite(*sprite_, localToTarget, color_, flipX_, flipY_);
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("sprite", sprite_);
  v.Field("color", color_);
  v.Field("flipX", flipX_);
  v.Field("flipY", flipY_);
}

}  // namespace engine
