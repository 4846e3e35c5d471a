#pragma once
// An orthographic camera: what part of the world is seen (position and rotation from its transform,
// half-height `orthographicSize`, depth range), the conversions between screen, viewport and world,
// and rendering into the screen or into its own render texture. Screen points are in pixels from the
// bottom-left corner, with z the distance in front of the camera. The main camera is the first
// active camera marked main (the lowest depth first).

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/ray.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

class Camera : public Component {
 public:
  // The current world's main camera, or nullptr.
  static Camera* Main();

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size > 1e-4f ? size : 1e-4f; }
  float NearClipPlane() const { return nearClip_; }
  void SetNearClipPlane(float d) { nearClip_ = d; }
  float FarClipPlane() const { return farClip_; }
  void SetFarClipPlane(float d) { farClip_ = d; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  // The size of what it renders into: its render texture, or the screen.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // The ray from the near plane through the screen point, along the camera's forward direction.
  Ray ScreenPointToRay(Vector3 screen) const;

  CameraView MakeView(int width, int height) const;
  CameraView MakeView() const { return MakeView(PixelWidth(), PixelHeight()); }

  // Renders once, now: into the render texture when one is set, else into the screen framebuffer.
  void Render();

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5.0f;
  float nearClip_ = 0.3f;
  float farClip_ = 1000.0f;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  bool main_ = true;
  std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
