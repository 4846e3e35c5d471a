#pragma once
// Something drawn over a camera's picture after every world renderer and after the UI canvases (debug
// drawing, the immediate-mode layer). Overlays draw in ascending OverlayOrder, then in registration
// order.

namespace engine {

struct RenderContext;
class Camera;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual int OverlayOrder() const = 0;
  // Draws into context.target; `camera` is the camera whose picture it covers. The context carries
  // no mask.
  virtual void DrawOverlay(const RenderContext& context, const Camera& camera) = 0;
};

}  // namespace engine
