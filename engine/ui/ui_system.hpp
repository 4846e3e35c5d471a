#pragma once
// The UI toolkit's part of one world: the registry of enabled canvases, the order in which the
// overlay canvases are drawn, the layouts waiting for a rebuild, and the UI's slot in the render
// system (drawn after the world, before the screen overlays). A world service, installed on first
// use; main thread only.

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/ui_layer.hpp"

namespace engine {

class World;
class Canvas;
class CanvasDrawList;
class Renderer;
class RectTransform;
class LayoutGroup;

class UiSystem final : public UiLayer, public std::enable_shared_from_this<UiSystem> {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The world's UI system, installed (with its render slot) on first use.
  static UiSystem& Of(World& world);

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // The canvases drawn on their own, bottom first: those drawn by cameras (by sorting layer, then
  // order), then the overlays by sorting order (ties: the outer canvas first, then the earlier
  // enabled). The ray caster walks them top first.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // The overlay canvases only, in the order they are drawn.
  std::vector<Canvas*> OverlayCanvases() const;

  // Something drawn changed (a colour, a sprite, a text); bumps Version() (a count for whoever keeps
  // things made from the UI; the screen's own reuse compares what is drawn instead).
  void MarkChanged() { ++version_; }
  unsigned Version() const { return version_; }
  // Counts renders (BeforeRender calls), so that a camera canvas drawn band by band makes its quads
  // once per render.
  unsigned RenderSerial() const { return renderSerial_; }

  // A rectangle whose size or whose children changed: the layout it belongs to is rebuilt once
  // before the next draw (or in the frame's render phase, drawn or not). Ignored while a rebuild runs
  // (the rebuild's own changes need no second one).
  void MarkLayoutDirty(RectTransform* rect);
  bool HasDirtyLayouts() const { return !dirtyLayouts_.empty(); }
  // Rebuilds every layout marked dirty, and those whose group's rectangle changed size since it was
  // laid out (a resized screen, a parent tweened).
  void RebuildDirtyLayouts();
  // Layout groups register themselves while enabled.
  void AddLayoutGroup(LayoutGroup* group);
  void RemoveLayoutGroup(LayoutGroup* group);

  // Marks a rebuild under way for its lifetime.
  class RebuildScope {
   public:
    explicit RebuildScope(UiSystem& ui) : ui_(ui), was_(ui.rebuilding_) { ui_.rebuilding_ = true; }
    ~RebuildScope() {
      ui_.rebuilding_ = was_;
      ui_.MarkChanged();
    }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

   private:
    UiSystem& ui_;
    bool was_;
  };

  // UiLayer.
  void BeforeRender() override;
  ScreenCover PrepareScreen(int width, int height) override;
  void DrawUiChanges(Framebuffer& screen) override;
  void DrawUi(Framebuffer& target, const Camera* camera, bool toScreen) override;

 private:
  struct Entry {
    Canvas* canvas;
    unsigned serial;  // enable order
  };
  World& world_;
  int hookId_ = 0;
  std::vector<Entry> canvases_;
  unsigned nextSerial_ = 0;
  unsigned version_ = 0;
  unsigned renderSerial_ = 0;
  std::vector<Handle<RectTransform>> dirtyLayouts_;  // layout roots
  std::vector<LayoutGroup*> layoutGroups_;
  bool rebuilding_ = false;
  // Renderers inside canvases (drawn by their canvas, left out of the world pass).
  std::vector<Handle<Renderer>> canvasRenderers_;
  // The overlay canvases' drawing as prepared for the coming screen render, and as drawn before.
  std::vector<std::unique_ptr<CanvasDrawList>> current_, previous_;
  bool prepared_ = false;
  int preparedWidth_ = 0, preparedHeight_ = 0;
  int coverCanvas_ = -1, coverCommand_ = -1;  // the topmost opaque cover of the whole screen
};

}  // namespace engine
