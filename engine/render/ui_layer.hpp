#pragma once
// The UI's slot in a render: the render system calls it after every world renderer of a camera and
// before the screen overlays. The UI toolkit installs one per world (its canvases behind it).

namespace engine {

class Camera;
class Framebuffer;

class UiLayer {
 public:
  virtual ~UiLayer() = default;
  // Before a render collects its world renderers: the UI settles what changed (layouts) and marks
  // the renderers it draws itself (particle systems inside canvases) so the world pass leaves them out.
  virtual void BeforeRender() = 0;
  // What the overlay canvases leave of a screen render's world: Partial (the world shows through
  // somewhere), Hidden (an opaque graphic covers the whole screen: the world pass can be skipped), or
  // HiddenUnchanged (hidden, and the UI would draw exactly what it drew at its last screen render).
  enum class ScreenCover { Partial, Hidden, HiddenUnchanged };
  // Called before each screen render's world pass, after BeforeRender; the next DrawUi on the
  // screen draws what this prepared.
  virtual ScreenCover PrepareScreen(int width, int height) = 0;

  // Called instead of DrawUi when the screen still holds exactly what the UI drew at its last screen
  // render over a hidden world: draws only where the UI changed since.
  virtual void DrawUiChanges(Framebuffer& screen) = 0;

  // Draws the screen-space canvases into `target`. `camera` is the camera whose picture it covers
  // (nullptr when the screen has no camera); `toScreen` is false for renders into render textures,
  // which show no overlay canvases.
  virtual void DrawUi(Framebuffer& target, const Camera* camera, bool toScreen) = 0;
};

}  // namespace engine
