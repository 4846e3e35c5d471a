/*
 * Keeps the registries of what a world shows and draws it into a framebuffer. A render sorts the
 * visible renderers into items_, gets their mask unions from maskCache_, gathers draw steps and
 * recorded quads, and draws those in bands of rows with the UI and the overlays on top. When the
 * UI covers the screen, the world pass is skipped. The working lists are members reused from
 * render to render, so one render must finish before the next begins on the same system.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/band_workers.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_overlay.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/ui_layer.hpp"

namespace engine {

RenderSystem::RenderSystem(World& world) : world_(world), bandThreads_(BandWorkers::DefaultThreads()) {
  // The hook captures this, so the destructor has to remove it before the system is gone.
  hookId_ = world_.AddPhaseHook(FramePhase::Render, [this] { OnRenderPhase(); });
}

RenderSystem::~RenderSystem() { world_.RemovePhaseHook(hookId_); }

RenderSystem& RenderSystem::Of(World& world) {
  if (auto* rs = world.FindService<RenderSystem>()) return *rs;
  auto rs = std::make_shared<RenderSystem>(world);
  RenderSystem& ref = *rs;
  world.SetService<RenderSystem>(std::move(rs));
  return ref;
}

// ---- registration ----

void RenderSystem::AddRenderer(Renderer* r) {
  // registryIndex_ is the renderer's place in renderers_, so a value of zero or more means it is
  // registered already.
  if (r->registryIndex_ >= 0) return;
  r->registryIndex_ = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

// Removes in constant time by moving the last renderer into the gap: taking A out of A, B, C
// leaves C, B. The order of renderers_ is therefore arbitrary, which CollectDrawItems makes up for
// by sorting. A renderer that is not at its recorded place in this list is ignored.
void RenderSystem::RemoveRenderer(Renderer* r) {
  int i = r->registryIndex_;
  if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)] != r) return;
  Renderer* last = renderers_.back();
  renderers_[static_cast<std::size_t>(i)] = last;
  last->registryIndex_ = i;
  renderers_.pop_back();
  // This must follow the update of last: when r is itself the last renderer, the two are the same
  // object and it has to end up with -1.
  r->registryIndex_ = -1;
}

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Unlike RemoveRenderer this keeps the order of the rest, which decides ties between cameras and
// between overlays.
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void RenderSystem::AddMask(SpriteMask* m) { AddOnce(masks_, m); }
void RenderSystem::RemoveMask(SpriteMask* m) { RemoveItem(masks_, m); }
void RenderSystem::AddCamera(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::RemoveCamera(Camera* c) { RemoveItem(cameras_, c); }
void RenderSystem::AddOverlay(ScreenOverlay* o) { AddOnce(overlays_, o); }
void RenderSystem::RemoveOverlay(ScreenOverlay* o) { RemoveItem(overlays_, o); }

// The lowest depth wins, and among equals the camera registered first. Null when no main camera is
// active.
Camera* RenderSystem::MainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (!c->IsMain() || !c->IsActiveAndEnabled()) continue;
    if (!best || c->Depth() < best->Depth()) best = c;
  }
  return best;
}

// ---- rendering ----

void RenderSystem::CollectDrawItems(const Camera& camera, int width, int height) {
  CameraView view = camera.MakeView(width, height);
  SortingLayers& layers = SortingLayers::Of(world_);
  activeMasks_.clear();
  for (SpriteMask* m : masks_) {
    // A mask's place in activeMasks_ is its bit in a 64-bit maskSet, hence the limit; masks past
    // the 64th take no part in this render.
    if (m->GetSprite() && m->IsActiveAndEnabled() && activeMasks_.size() < 64) activeMasks_.push_back(m);
  }
  items_.clear();
  for (Renderer* r : renderers_) {
    if (!r->IsActiveAndEnabled() || r->DrawnByOverlay() || !r->VisibleTo(camera)) continue;
    float depth = view.Depth(r->GetBounds().center);
    if (!view.InDepthRange(depth)) continue;
    DrawItem item{r, layers.DrawOrder(r->SortingLayerID()), r->SortingOrder(), depth, r->InstanceId(), 0};
    if (r->MaskInteraction() != SpriteMaskInteraction::None) {
      for (std::size_t i = 0; i < activeMasks_.size(); ++i) {
        // If the masks at places 0 and 2 hold this renderer, maskSet becomes 5.
        if (activeMasks_[i]->Holds(item.layerOrder, item.sortingOrder)) item.maskSet |= std::uint64_t{1} << i;
      }
    }
    items_.push_back(item);
  }
  // The instance id settles full ties, so the order does not depend on renderers_ or on std::sort,
  // which is not stable.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layerOrder != b.layerOrder) return a.layerOrder < b.layerOrder;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.id < b.id;
  });
}

// Gives the order RenderCamera would draw in, before its culling by rows. It overwrites items_ and
// activeMasks_.
std::vector<Renderer*> RenderSystem::DrawList(const Camera& camera, int width, int height) {
  CollectDrawItems(camera, width, height);
  std::vector<Renderer*> out;
  out.reserve(items_.size());
  for (auto& item : items_) out.push_back(item.renderer);
  return out;
}

// Returns the place in maskCache_ of the union of the masks in bits, drawing it only when no slot
// matches. Relies on activeMasks_ from the last CollectDrawItems and on renderSerial_ having been
// raised for this render. It gives an index and not a pointer because later calls may append
// slots.
int RenderSystem::MaskFor(std::uint64_t bits, int width, int height, const Camera& camera) {
  ViewStamp view{camera.InstanceId(), camera.GetTransform().Version(), camera.OrthographicSize(),
                 camera.NearClipPlane(), camera.FarClipPlane(), width, height};
  // The same bits can stand for other masks in the next render, since activeMasks_ is rebuilt, so
  // a slot also remembers which masks it was drawn from and in what state.
  std::vector<MaskStamp> stamps;
  for (std::size_t i = 0; i < activeMasks_.size(); ++i) {
    if (!(bits & (std::uint64_t{1} << i))) continue;
    SpriteMask* m = activeMasks_[i];
    const auto& sprite = m->GetSprite();
    stamps.push_back({m->InstanceId(), m->GetTransform().Version(), std::weak_ptr<const void>(sprite),
                      sprite->GetTexture() ? sprite->GetTexture()->Version() : 0u, m->AlphaCutoff()});
  }
  auto same = [&](const CachedMask& c) {
    if (c.bits != bits || !(c.view == view) || c.masks.size() != stamps.size()) return false;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      const MaskStamp& a = c.masks[i];
      const MaskStamp& b = stamps[i];
      // Compares ownership, not addresses. The weak pointer keeps the old control block alive, so
      // a new sprite placed where a destroyed one lay is not taken for it.
      bool sameSprite = !a.sprite.owner_before(b.sprite) && !b.sprite.owner_before(a.sprite);
      if (a.maskId != b.maskId || a.transformVersion != b.transformVersion || !sameSprite ||
          a.textureVersion != b.textureVersion || a.cutoff != b.cutoff)
        return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < maskCache_.size(); ++i) {
    if (same(maskCache_[i])) {
      // Marks the slot as taken, so that a later miss in this render does not overwrite a buffer
      // some item already points to.
      maskCache_[i].lastUse = renderSerial_;
      return static_cast<int>(i);
    }
  }
  // Reuse the slot of this set if it has one, else one that was not used by this render.
  int index = -1;
  for (std::size_t i = 0; i < maskCache_.size(); ++i) {
    const CachedMask& c = maskCache_[i];
    if (c.bits == bits && c.view.width == width && c.view.height == height && c.lastUse != renderSerial_)
      index = static_cast<int>(i);
  }
  // The cache grows to 8 slots before it gives up another set's slot. It grows beyond that only
  // when this render has used every slot.
  if (index < 0 && maskCache_.size() >= 8) {
    for (std::size_t i = 0; i < maskCache_.size(); ++i) {
      if (maskCache_[i].lastUse != renderSerial_) index = static_cast<int>(i);
    }
  }
  if (index < 0) {
    maskCache_.emplace_back();
    index = static_cast<int>(maskCache_.size()) - 1;
  }
  CachedMask* slot = &maskCache_[static_cast<std::size_t>(index)];
  slot->bits = bits;
  slot->view = view;
  slot->masks = std::move(stamps);
  slot->lastUse = renderSerial_;
  MaskBuffer& buffer = slot->buffer;
  // The buffer must be emptied before the loop, as the masks are added to it one after another.
  buffer.Reset(width, height);
  CameraView cameraView = camera.MakeView(width, height);
  for (std::size_t i = 0; i < activeMasks_.size(); ++i) {
    if (!(bits & (std::uint64_t{1} << i))) continue;
    SpriteMask* m = activeMasks_[i];
    const Sprite& sprite = *m->GetSprite();
    if (!sprite.GetTexture()) continue;
    Affine2D localToTarget = cameraView.PlaneToTarget(m->GetTransform().LocalToWorldMatrix());
    const Rect& r = sprite.TextureRect();
    float inv = 1.0f / sprite.PixelsPerUnit();
    // The same mapping as an unflipped sprite in RenderContext::DrawSprite, so the two have to
    // change together.
    Affine2D texelToLocal{inv, 0.0f, 0.0f, -inv, -(r.x + sprite.Pivot().x * r.width) * inv,
                          (r.y + r.height - sprite.Pivot().y * r.height) * inv};
    Compositor::AddToMask(buffer, *sprite.GetTexture(), r, localToTarget * texelToLocal, m->AlphaCutoff());
  }
  return index;
}

// Works in a fixed order: prepare the UI, collect and sort the items, find their rows, make the
// masks, record the quads, draw the bands, then the UI and overlays. Masks come before the steps,
// which hold pointers into maskCache_. An empty target is left alone.
void RenderSystem::RenderCamera(const Camera& camera, Framebuffer& target) {
  const int w = target.Width(), h = target.Height();
  if (w <= 0 || h <= 0) return;
  auto ui = uiLayer_.lock();
  // The UI's cover is asked for only when drawing to the screen; for another target it stays
  // Partial and the world is drawn.
  const bool toScreen = &target == &screen_;
  UiLayer::ScreenCover cover = UiLayer::ScreenCover::Partial;
  if (ui) {
    Guard("Exception preparing the UI", [&] {
      ui->BeforeRender();
      if (toScreen) cover = ui->PrepareScreen(w, h);
    });
  }
  if (cover != UiLayer::ScreenCover::Partial) {
    // The UI hides the whole world: no world pass; an unchanged UI over a screen that still shows it
    // needs no drawing at all.
    if (cover == UiLayer::ScreenCover::HiddenUnchanged && screenHoldsUiOnly_) return;
    // Drawing just the changes relies on the screen still showing the last UI and nothing else;
    // otherwise the UI is drawn in full.
    if (screenHoldsUiOnly_) {
      Guard("Exception drawing the UI", [&] { ui->DrawUiChanges(target); });
    } else {
      Guard("Exception drawing the UI", [&] { ui->DrawUi(target, &camera, true); });
    }
    // Overlays are painted over the UI, so with one registered the screen no longer counts as
    // holding the UI alone.
    screenHoldsUiOnly_ = overlays_.empty();
    DrawOverlays(target, camera);
    return;
  }
  if (toScreen) screenHoldsUiOnly_ = false;
  CollectDrawItems(camera, w, h);
  // Raised before any MaskFor call, so that slots used by earlier renders become free for reuse.
  ++renderSerial_;
  CameraView view = camera.MakeView(w, h);
  const Pixel background = pixel::FromColor(camera.BackgroundColor());

  // Rows each renderer can touch (from its world bounds, with a margin for the faded edges).
  rowRanges_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Bounds b = items_[i].renderer->GetBounds();
    Vector3 mn = b.Min(), mx = b.Max();
    float top = 1e30f, bottom = -1e30f;
    // Each bit of corner picks the low or high end of one axis: 5 is binary 101 and takes the high
    // x, low y and high z.
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 p((corner & 1) ? mx.x : mn.x, (corner & 2) ? mx.y : mn.y, (corner & 4) ? mx.z : mn.z);
      float y = view.WorldToTarget(p).y;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    // Both ends are clamped to the target while still floats (a far-off sprite's rows do not fit an
    // int); a renderer wholly above or below the target, or with no finite rows, is culled.
    const float first = std::floor(top) - 2.0f, last = std::ceil(bottom) + 2.0f;
    // Written as a negated test so that NaN, which fails both comparisons, is culled too. The
    // range {h, -1} ends before it begins, which is how the step loop below recognises a culled
    // item.
    if (!(last >= 0.0f && first < static_cast<float>(h))) {
      rowRanges_[i] = {h, -1};
      continue;
    }
    // The last row is inclusive: rows 100.4 to 163.2 give {98, 166}, which touches the bands
    // starting at 64 and 128 but not the one at 0.
    rowRanges_[i] = {static_cast<int>(std::max(first, -1.0f)), static_cast<int>(std::min(last, static_cast<float>(h)))};
  }

  // The mask unions this render needs, made before drawing (the cache does not move while it draws).
  for (DrawItem& item : items_) {
    SpriteMaskInteraction interaction = item.renderer->MaskInteraction();
    if (item.maskSet != 0 && interaction != SpriteMaskInteraction::None) item.maskSlot = MaskFor(item.maskSet, w, h, camera);
  }

  // The renderers that record their quads give them once, in draw order, here on the main thread;
  // the quads, readied to be drawn from any thread, are then drawn band by band. Other renderers
  // draw themselves at their place in every band (then the bands are drawn on the main thread).
  quads_.clear();
  steps_.clear();
  bool direct = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (rowRanges_[i].second < rowRanges_[i].first) continue;  // wholly above or below the target
    const DrawItem& item = items_[i];
    const MaskBuffer* mask = nullptr;
    bool outside = false;
    SpriteMaskInteraction interaction = item.renderer->MaskInteraction();
    if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
      if (item.maskSlot < 0) continue;  // no mask holds it: nothing of it shows
      mask = &maskCache_[static_cast<std::size_t>(item.maskSlot)].buffer;
    } else if (interaction == SpriteMaskInteraction::VisibleOutsideMask && item.maskSlot >= 0) {
      mask = &maskCache_[static_cast<std::size_t>(item.maskSlot)].buffer;
      outside = true;
    }
    // A step names its quads by index because quads_ may reallocate as more are recorded. Both
    // ends start equal, and endQuad moves on after the renderer has added its quads.
    DrawStep step{i, mask, outside, quads_.size(), quads_.size(), !item.renderer->RecordsQuads()};
    if (step.direct) {
      direct = true;
    } else {
      RenderContext context{target, view, mask, outside, PixelClip::Whole(w, h), &quads_};
      item.renderer->Draw(context);
      step.endQuad = quads_.size();
    }
    steps_.push_back(step);
  }

  // The frame is drawn in bands of rows, every quad within a band before the next band, so the
  // band's pixels stay in the processor's cache while the sprites pile up on them. A frame larger
  // than the caches is drawn through a scratch band (one per drawing thread) that is then streamed
  // out: its rows never come back into the cache, and the frame's old pixels are never read. Bands
  // are independent, so the pool's threads draw them side by side with the same pixels.
  constexpr int kBand = 64;
  // This is 4 MiB. At 4 bytes a pixel, 1280 by 720 takes 3,686,400 bytes and is drawn directly,
  // while 1024 by 1024 just reaches the limit and is streamed.
  constexpr std::size_t kStreamedFrameBytes = std::size_t{4} << 20;
  const bool streamed =
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * sizeof(Pixel) >= kStreamedFrameBytes;
  // Rounded up so that a partial band counts: 1080 rows make 17 bands, the last with 56 rows.
  const int bandCount = (h + kBand - 1) / kBand;
  BandWorkers* workers = nullptr;
  // One renderer that draws itself keeps the whole frame on this thread, since its Draw would
  // otherwise run on the pool's threads.
  if (bandThreads_ > 1 && bandCount > 1 && !direct) {
    if (!workers_ || workers_->Threads() != bandThreads_) workers_ = std::make_unique<BandWorkers>(bandThreads_);
    workers = workers_.get();
  }
  const int threads = workers ? workers->Threads() : 1;
  if (streamed) {
    // Indexed by drawing thread, so that no two threads share a scratch band.
    bands_.resize(static_cast<std::size_t>(threads));
    for (Framebuffer& band : bands_) {
      if (band.Width() != w || band.Height() != h || band.HeldRows() != std::min(kBand, h)) band.ResizeBand(w, h, kBand);
    }
  }
  auto drawBand = [&](int index, int thread) {
    const int y0 = index * kBand, y1 = std::min(h, y0 + kBand);
    Framebuffer& canvas = streamed ? bands_[static_cast<std::size_t>(thread)] : target;
    if (streamed) canvas.MoveBand(y0);
    // The fill runs over the band's rows as one block, so a framebuffer's rows must lie one after
    // another without gaps.
    std::fill(canvas.Row(y0), canvas.Row(y0) + static_cast<std::size_t>(y1 - y0) * w, background);
    for (const DrawStep& step : steps_) {
      if (step.direct) {
        // rowRanges_ ends on its last row, so the test is "< y0"; a recorded quad's endRow lies
        // one past it, hence "<= y0" below.
        if (rowRanges_[step.item].second < y0 || rowRanges_[step.item].first >= y1) continue;
        RenderContext context{canvas, view, step.mask, step.outside, PixelClip{0, y0, w, y1}};
        items_[step.item].renderer->Draw(context);
        continue;
      }
      for (std::size_t k = step.firstQuad; k < step.endQuad; ++k) {
        const RecordedQuad& q = quads_[k];
        if (q.endRow <= y0 || q.firstRow >= y1) continue;
        // The clip is copied before it is narrowed to the band, because the other threads read the
        // same recorded quad.
        PixelClip clip = q.clip;
        clip.y0 = std::max(clip.y0, y0);
        clip.y1 = std::min(clip.y1, y1);
        Compositor::DrawQuad(canvas, q.quad, clip);
      }
    }
    if (streamed) target.StreamRowsFrom(canvas, y0, y1);
  };
  if (workers) {
    workers->Run(bandCount, drawBand);
  } else {
    for (int i = 0; i < bandCount; ++i) drawBand(i, 0);
  }
  if (ui) Guard("Exception drawing the UI", [&] { ui->DrawUi(target, &camera, toScreen); });
  DrawOverlays(target, camera);
}

void RenderSystem::DrawOverlays(Framebuffer& target, const Camera& camera) {
  if (overlays_.empty()) return;
  // Sorting a copy leaves overlays_ in registration order, and the stable sort draws overlays of
  // equal order in that order.
  std::vector<ScreenOverlay*> overlays = overlays_;
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](ScreenOverlay* a, ScreenOverlay* b) { return a->OverlayOrder() < b->OverlayOrder(); });
  CameraView view = camera.MakeView(target.Width(), target.Height());
  RenderContext context{target, view, nullptr, false, PixelClip::Whole(target.Width(), target.Height())};
  for (ScreenOverlay* o : overlays) Guard("Exception drawing an overlay", [&] { o->DrawOverlay(context, camera); });
}

const Framebuffer& RenderSystem::RenderScreenWith(Camera* camera) {
  // A resized screen no longer holds the UI drawn before, so the next UI pass must not draw just
  // its changes. The sizes have to be compared before Resize makes them equal.
  if (screen_.Width() != world_.ScreenData().width || screen_.Height() != world_.ScreenData().height)
    screenHoldsUiOnly_ = false;
  screen_.Resize(world_.ScreenData().width, world_.ScreenData().height);
  ++screenRenders_;
  // Null stands for the main camera. If there is none either, the screen is black with the UI on
  // top and the overlays are not drawn.
  if (!camera) camera = MainCamera();
  if (!camera) {
    screen_.Clear(Color::Black());
    screenHoldsUiOnly_ = false;
    if (auto ui = uiLayer_.lock()) {
      Guard("Exception drawing the UI", [&] {
        ui->BeforeRender();
        ui->PrepareScreen(screen_.Width(), screen_.Height());
        ui->DrawUi(screen_, nullptr, true);
      });
    }
    return screen_;
  }
  RenderCamera(*camera, screen_);
  return screen_;
}

// ---- captures ----

void RenderSystem::RequestCapture(std::filesystem::path path) { pendingCaptures_.push_back(std::move(path)); }

// Renders at once and writes that frame; captures waiting in pendingCaptures_ stay there for the
// render phase.
bool RenderSystem::CaptureNow(const std::filesystem::path& path) {
  RenderScreen();
  std::string error;
  if (!screen_.WritePng(path, &error)) {
    Log::Error("Screen capture failed: " + error);
    return false;
  }
  return true;
}

void RenderSystem::OnRenderPhase() {
  // Without per-frame rendering, a frame is drawn only when a capture waits for it.
  if (!renderEveryFrame_ && pendingCaptures_.empty()) return;
  RenderScreen();
  // The list is taken out and emptied before the files are written, so a capture that fails is
  // logged and not tried again. All of them share the one frame just rendered.
  auto captures = std::move(pendingCaptures_);
  pendingCaptures_.clear();
  for (const auto& path : captures) {
    std::string error;
    if (!screen_.WritePng(path, &error)) Log::Error("Screen capture failed: " + error);
  }
}

}  // namespace engine
