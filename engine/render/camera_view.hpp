#pragma once
// How one camera sees the world on one target of a given size: world to view space (x right, y up,
// z the distance in front of the camera) and view space to target pixels (x right, y down). Made by
// Camera::MakeView for each render; value type.

#include "engine/core/math/matrix4x4.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/render/affine2d.hpp"

namespace engine {

struct CameraView {
  Matrix4x4 worldToView;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int width = 1;
  int height = 1;

  float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
  float PixelsPerUnit() const { return height / (2.0f * orthographicSize); }
  Vector3 ToView(Vector3 world) const { return worldToView.MultiplyPoint(world); }
  float Depth(Vector3 world) const { return ToView(world).z; }
  bool InDepthRange(float depth) const { return depth >= nearClip && depth <= farClip; }
  Vector2 ViewToTarget(Vector3 view) const {
    float ppu = PixelsPerUnit();
    return {width * 0.5f + view.x * ppu, height * 0.5f - view.y * ppu};
  }
  Vector2 WorldToTarget(Vector3 world) const { return ViewToTarget(ToView(world)); }
  // The map from the x-y plane of an object's local space to target pixels (an orthographic view of
  // an affine transform is affine).
  Affine2D PlaneToTarget(const Matrix4x4& localToWorld) const {
    Vector2 o = WorldToTarget(localToWorld.MultiplyPoint({0, 0, 0}));
    Vector2 x = WorldToTarget(localToWorld.MultiplyPoint({1, 0, 0}));
    Vector2 y = WorldToTarget(localToWorld.MultiplyPoint({0, 1, 0}));
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
  }
};

}  // namespace engine
