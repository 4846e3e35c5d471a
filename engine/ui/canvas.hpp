#pragma once
// The root of a UI tree and the order it is drawn in. A root canvas covers a whole surface: in
// ScreenSpaceOverlay mode the screen, drawn after the world and before the screen overlays, canvases
// in ascending sorting order; in ScreenSpaceCamera mode its world camera's picture, sorted against
// that camera's world renderers by sorting layer and order like a sprite (a camera canvas without a
// live camera is drawn as an overlay). A canvas nested in another is drawn inline in its parent's
// tree, unless it overrides sorting: then it is drawn on its own, by its own sorting order, in its
// root's pass. The scale factor (canvas units to pixels) is set by a CanvasScaler on the root, 1
// without one; nested canvases use the root's.

#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/render/affine2d.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Camera;
class CanvasDrawList;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumTraits<RenderMode> {
  static EnumNames Names() { return {{0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}}; }
};

// How one graphic stands when it is drawn or hit: its local space to the surface's pixels (x right,
// y up from the bottom-left corner, the convention of screen points), the clipping of the rect masks
// above it (in the same pixels), and the canvas groups' effect.
struct UiElementState {
  Affine2D localToScreen;
  bool clipped = false;
  Rect clip;  // valid when clipped
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Canvas final : public Renderer {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  // Distance in front of the camera of a camera canvas (its depth among world renderers of the
  // same layer and order).
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }

  // Canvas units to pixels: the root's for a nested canvas; the CanvasScaler's when the root has an
  // enabled one; else the value set here (1 by default). Kept above zero.
  float ScaleFactor() const;
  void SetScaleFactor(float scale);

  // The nearest canvas above this one, or nullptr for a root.
  Canvas* ParentCanvas() const;
  Canvas* RootCanvas() const;
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  // Drawn as an item of its own (a root, or a nested canvas that overrides sorting).
  bool DrawnOnItsOwn() const { return IsRootCanvas() || overrideSorting_; }
  // The root is a camera canvas with a live camera (it is then drawn in that camera's world pass).
  bool DrawnByCamera() const;
  // The size in pixels of the surface the root covers: its camera's target, else the screen.
  Vector2 PixelSize() const;
  // The root's rectangle in canvas units: the pixel size over the scale factor.
  Vector2 CanvasSize() const;

  // The graphics this canvas draws (those of nested canvases drawn on their own excluded), in draw
  // order, with how each stands. Inactive or disabled graphics and subtrees under a canvas group of
  // alpha 0 are left out of drawing but kept here, alpha 0, for the ray caster to skip.
  void ForEachGraphic(const std::function<void(Graphic&, const UiElementState&)>& visit) const;

  // Draws this canvas's tree into `target` (a surface, or a band of one), limited to `clip`.
  void DrawTree(Framebuffer& target, PixelClip clip) const;

  // Renderer: a camera canvas shows only to its camera, as one item of the world's draw order.
  bool VisibleTo(const Camera& camera) const override;
  Bounds GetBounds() const override;
  void Draw(const RenderContext& context) override;

  // Serialised: the renderer's fields, "renderMode", "worldCamera", "planeDistance", "overrideSorting".
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  // The quads of the current world-pass render (a camera canvas is drawn band by band).
  std::unique_ptr<CanvasDrawList> drawList_;
  unsigned drawListRender_ = 0;
  int drawListWidth_ = 0, drawListHeight_ = 0;
};

}  // namespace engine
