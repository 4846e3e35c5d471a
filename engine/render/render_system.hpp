#pragma once
// The world's rendering: the registry of active cameras, renderers, sprite masks and screen overlays,
// the draw order, and the screen framebuffer. One per world (a world service, installed on first use
// with its hook on the frame's render phase). In that phase it renders the main camera into the
// screen framebuffer when a host asks for every frame, or when screen captures are pending, which it
// then writes. Main thread only.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/band_workers.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/mask_buffer.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

class World;
class Camera;
class Renderer;
class SpriteMask;
class ScreenOverlay;
class UiLayer;

class RenderSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The world's render system, installed on first use.
  static RenderSystem& Of(World& world);

  // Registration (the components do it themselves while active and enabled; overlays explicitly).
  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);
  void AddMask(SpriteMask* mask);
  void RemoveMask(SpriteMask* mask);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddOverlay(ScreenOverlay* overlay);
  void RemoveOverlay(ScreenOverlay* overlay);
  // The UI toolkit's slot (one per world; nullptr removes it).
  void SetUiLayer(std::weak_ptr<UiLayer> layer) { uiLayer_ = std::move(layer); }

  // The first registered camera marked main, the lowest depth first; nullptr when there is none.
  Camera* MainCamera() const;

  // Renders the main camera into the screen framebuffer (sized to the screen); without a camera the
  // screen is black.
  const Framebuffer& RenderScreen() { return RenderScreenWith(nullptr); }
  // The same with a given camera (nullptr: the main one).
  const Framebuffer& RenderScreenWith(Camera* camera);
  // The screen as it was last rendered.
  const Framebuffer& Screen() const { return screen_; }
  // Clears the target to the camera's background, draws the world renderers in draw order, then the
  // UI layer, then the overlays.
  void RenderCamera(const Camera& camera, Framebuffer& target);

  // The renderers that the camera would draw on a target of that size, in draw order.
  std::vector<Renderer*> DrawList(const Camera& camera, int width, int height);

  // Renders the screen at the next render phase and writes it to `path` as PNG (failures logged).
  void RequestCapture(std::filesystem::path path);
  // Renders the screen now and writes it; false (logged) on failure.
  bool CaptureNow(const std::filesystem::path& path);

  // The window host renders every frame; headless runs render only for captures.
  void SetRenderEveryFrame(bool every) { renderEveryFrame_ = every; }
  bool RendersEveryFrame() const { return renderEveryFrame_; }
  // Screen renders so far.
  int ScreenRenderCount() const { return screenRenders_; }

  // How many threads draw a frame's bands: the main thread and a pool beside it. 1 draws on the
  // main thread alone; the default is one per processor core, at most 4. The pixels are the same
  // for every count.
  void SetBandThreads(int threads) { bandThreads_ = std::clamp(threads, 1, 16); }
  int BandThreads() const { return bandThreads_; }

 private:
  struct DrawItem {
    Renderer* renderer;
    int layerOrder;
    int sortingOrder;
    float depth;
    std::int64_t id;
    std::uint64_t maskSet;  // bit i: active mask i holds it
    int maskSlot = -1;      // its rasterised union in maskCache_, when it needs one
  };
  // What a rasterised mask union was made from; equal stamps mean the pixels are still right.
  struct MaskStamp {
    std::int64_t maskId;
    unsigned transformVersion;
    std::weak_ptr<const void> sprite;
    unsigned textureVersion;
    float cutoff;
  };
  struct ViewStamp {
    std::int64_t cameraId = 0;
    unsigned transformVersion = 0;
    float size = 0, nearClip = 0, farClip = 0;
    int width = 0, height = 0;
    bool operator==(const ViewStamp&) const = default;
  };
  struct CachedMask {
    std::uint64_t bits = 0;
    ViewStamp view;
    std::vector<MaskStamp> masks;
    MaskBuffer buffer;
    int lastUse = 0;
  };

  void OnRenderPhase();
  void DrawOverlays(Framebuffer& target, const Camera& camera);
  void CollectDrawItems(const Camera& camera, int width, int height);
  // The slot in maskCache_ of the union of the masks in `bits`, rasterised for this render.
  int MaskFor(std::uint64_t bits, int width, int height, const Camera& camera);

  World& world_;
  int hookId_ = 0;
  std::vector<Renderer*> renderers_;
  std::vector<SpriteMask*> masks_;
  std::vector<Camera*> cameras_;
  std::vector<ScreenOverlay*> overlays_;
  std::weak_ptr<UiLayer> uiLayer_;
  // The screen holds exactly what the UI drew over a hidden world at the last screen render.
  bool screenHoldsUiOnly_ = false;
  Framebuffer screen_;
  bool renderEveryFrame_ = false;
  int screenRenders_ = 0;
  std::vector<std::filesystem::path> pendingCaptures_;

  // Scratch of one render, kept to avoid allocations.
  std::vector<DrawItem> items_;
  std::vector<SpriteMask*> activeMasks_;
  std::vector<std::pair<int, int>> rowRanges_;  // rows [first, second] each draw item can touch
  // One draw item's part of a render: its recorded quads [firstQuad, endQuad), or a renderer that
  // draws itself in every band.
  struct DrawStep {
    std::size_t item;
    const MaskBuffer* mask;
    bool outside;
    std::size_t firstQuad, endQuad;
    bool direct;
  };
  std::vector<RecordedQuad> quads_;  // the world renderers' quads of one render, in draw order
  std::vector<DrawStep> steps_;
  std::vector<CachedMask> maskCache_;
  std::vector<Framebuffer> bands_;  // the scratch bands of large frames, one per drawing thread
  int bandThreads_ = 1;
  std::unique_ptr<BandWorkers> workers_;
  int renderSerial_ = 0;
};

}  // namespace engine
