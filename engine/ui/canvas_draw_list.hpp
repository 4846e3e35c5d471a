#pragma once
// One canvas's drawing for one render: the walk of its tree (transforms, canvas groups, rect masks)
// and the quads of its graphics and its particle systems mapped to a target's pixels, in draw
// order. Made by the canvas (or the UI system) for a target size, then drawn once or band by band.

#include <memory>
#include <vector>

#include "engine/render/camera_view.hpp"
#include "engine/render/compositor.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class GameObject;
class Renderer;

class CanvasDrawList {
 public:
  // Visits every active object of the canvas's tree in draw order (parents first, siblings in
  // order), leaving out nested canvases drawn on their own, with its state and its local rectangle.
  template <class Fn>
  static void Walk(const Canvas& canvas, Fn&& visit);

  // Collects the drawing of `canvas` for a target of width x height pixels.
  void Build(const Canvas& canvas, int width, int height);
  // Draws what Build collected into `target` (of the built size), limited to `clip`, from command
  // `first` on (those before it are hidden, see LastFullCover).
  void Draw(Framebuffer& target, PixelClip clip, std::size_t first = 0) const;

  // The last command that covers the whole target with opaque pixels (an opaque untextured
  // rectangle over all of it), or -1: nothing drawn before it shows.
  int LastFullCover() const;
  // The same drawing as `other` (same size, quads, tints, clips and texture versions, and no
  // renderers, whose particles move by themselves).
  bool SameAs(const CanvasDrawList& other) const;
  std::size_t Size() const { return commands_.size(); }
  // Adds to `damage` the pixels where this drawing and `other` (of the same size) differ: the bounds
  // of every command that is not the same in both, by position in the list. False when the difference
  // cannot be bounded (a renderer, whose particles move by themselves).
  bool AddDifference(const CanvasDrawList& other, PixelClip& damage) const;

  // The renderers (particle systems) met by the last Build.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  bool Empty() const { return commands_.empty(); }

 private:
  struct Command {
    QuadDraw quad;
    PixelClip clip;
    Renderer* renderer = nullptr;  // set: draw it with `view` instead of the quad
    CameraView view;
    // An untextured rectangle whose clip is its exact pixels: filled without sampling.
    bool solid = false;
    std::uint64_t textureSerial = 0;
    unsigned textureVersion = 0;
    PixelClip bounds;  // every pixel it can touch
    std::vector<Vector2> polygon;  // the radial wedge (target pixels), for comparisons
  };
  static void Fill(Framebuffer& target, const PixelClip& clip, Color tint);
  static bool Same(const Command& a, const Command& b);

  struct WalkFrame;
  static void WalkFrom(GameObject& go, const UiElementState& parent, const Rect& parentRect, bool isStart,
                       const std::function<void(GameObject&, const UiElementState&, const Rect&)>& visit);
  static bool Enter(GameObject& go, const UiElementState& parent, const Rect& parentRect, UiElementState& state,
                    Rect& rect);
  static UiElementState ChildState(GameObject& go, const UiElementState& state, const Rect& rect);
  static void Start(const Canvas& canvas, UiElementState& state, Rect& rect);

  // The quad tinted by its colour, the state tint of its graphic and the groups' alpha.
  void AddQuad(const UiQuad& quad, const Affine2D& localToTarget, const PixelClip& clip, float alpha,
               Color stateTint);

  int width_ = 0, height_ = 0;
  std::vector<Command> commands_;
  std::vector<Renderer*> renderers_;
  std::vector<std::unique_ptr<MaskBuffer>> masks_;
  std::size_t masksUsed_ = 0;
  UiMesh mesh_;
};

template <class Fn>
void CanvasDrawList::Walk(const Canvas& canvas, Fn&& visit) {
  UiElementState state;
  Rect rect;
  Start(canvas, state, rect);
  WalkFrom(canvas.GetGameObject(), state, rect, true, visit);
}

}  // namespace engine
