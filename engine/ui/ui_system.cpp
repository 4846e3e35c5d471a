/*
 * Keeps the canvases and layout groups of a world, settles their layouts and draws the overlay
 * canvases from prepared command lists. BeforeRender rebuilds layouts and claims the renderers
 * inside canvases. PrepareScreen builds one list per overlay canvas, finds the topmost full cover
 * and compares the lists with the previous ones. DrawUiChanges or DrawUi then paints them and
 * clears `prepared_`, so one preparation serves one screen draw. Both start at the cover, since
 * what lies beneath it cannot be seen.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_list.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
// Counts the ancestors of the canvas's transform, 0 at a root, so an outer canvas has a smaller
// value than one nested in it.
int Depth(const Canvas* canvas) {
  int depth = 0;
  for (Transform* t = canvas->GetTransform().Parent(); t; t = t->Parent()) ++depth;
  return depth;
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  // Layouts are settled every frame, drawn or not, so that game code reads laid-out rectangles.
  hookId_ = world_.AddPhaseHook(FramePhase::Render, [this] { RebuildDirtyLayouts(); });
}

// The hook's lambda holds a bare `this`, so it has to be removed before the object goes away.
UiSystem::~UiSystem() { world_.RemovePhaseHook(hookId_); }

UiSystem& UiSystem::Of(World& world) {
  if (auto* ui = world.FindService<UiSystem>()) return *ui;
  auto ui = std::make_shared<UiSystem>(world);
  UiSystem& ref = *ui;
  // Registered before the render system is involved, so a nested call to Of finds this instance
  // and does not make a second one.
  world.SetService<UiSystem>(ui);
  RenderSystem::Of(world).SetUiLayer(ui);
  return ref;
}

void UiSystem::AddCanvas(Canvas* canvas) {
  // Adding a canvas twice keeps its first serial. Removing and adding it again gives a new one,
  // which moves it behind its equals in the draw order.
  for (const Entry& e : canvases_) {
    if (e.canvas == canvas) return;
  }
  canvases_.push_back({canvas, nextSerial_++});
  MarkChanged();
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [&](const Entry& e) { return e.canvas == canvas; }),
                  canvases_.end());
  MarkChanged();
}

std::vector<Canvas*> UiSystem::OverlayCanvases() const {
  struct Item {
    Canvas* canvas;
    int order, depth;
    unsigned serial;
  };
  std::vector<Item> items;
  for (const Entry& e : canvases_) {
    Canvas* c = e.canvas;
    if (!c->IsActiveAndEnabled() || !c->DrawnOnItsOwn() || c->DrawnByCamera()) continue;
    items.push_back({c, c->SortingOrder(), Depth(c), e.serial});
  }
  // Serials differ between entries, so no two items tie and the unstable sort still gives one
  // fixed order. As (order, depth, serial), the items (0, 2, 5), (1, 0, 1) and (0, 1, 9) come out
  // as (0, 1, 9), (0, 2, 5), (1, 0, 1).
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.serial < b.serial;
  });
  std::vector<Canvas*> out;
  out.reserve(items.size());
  for (const Item& i : items) out.push_back(i.canvas);
  return out;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> byCamera;
  for (const Entry& e : canvases_) {
    Canvas* c = e.canvas;
    if (c->IsActiveAndEnabled() && c->DrawnOnItsOwn() && c->DrawnByCamera()) byCamera.push_back(c);
  }
  SortingLayers& layers = SortingLayers::Of(world_);
  // Entries are stored in the order they were enabled, and the stable sort keeps that order for
  // canvases with equal layer and sorting order.
  std::stable_sort(byCamera.begin(), byCamera.end(), [&](Canvas* a, Canvas* b) {
    int la = layers.DrawOrder(a->SortingLayerID()), lb = layers.DrawOrder(b->SortingLayerID());
    if (la != lb) return la < lb;
    return a->SortingOrder() < b->SortingOrder();
  });
  std::vector<Canvas*> overlays = OverlayCanvases();
  byCamera.insert(byCamera.end(), overlays.begin(), overlays.end());
  return byCamera;
}

void UiSystem::MarkLayoutDirty(RectTransform* rect) {
  if (!rect || rebuilding_) return;
  RectTransform* root = &LayoutRebuilder::LayoutRootOf(*rect);
  // Several rectangles can share one layout root. It is queued once, and a repeated mark returns
  // without bumping the version.
  for (const auto& h : dirtyLayouts_) {
    if (h.Raw() == root) return;
  }
  dirtyLayouts_.emplace_back(root);
  MarkChanged();
}

void UiSystem::AddLayoutGroup(LayoutGroup* group) {
  if (std::find(layoutGroups_.begin(), layoutGroups_.end(), group) == layoutGroups_.end()) layoutGroups_.push_back(group);
}

void UiSystem::RemoveLayoutGroup(LayoutGroup* group) {
  layoutGroups_.erase(std::remove(layoutGroups_.begin(), layoutGroups_.end(), group), layoutGroups_.end());
}

void UiSystem::RebuildDirtyLayouts() {
  if (rebuilding_) return;
  // Catches size changes that nobody marked: each active group's current rectangle is compared
  // with the size it was last laid out at.
  for (LayoutGroup* group : layoutGroups_) {
    auto* rect = group->GetComponent<RectTransform>();
    if (!rect || !group->IsActiveAndEnabled()) continue;
    Rect r = rect->GetRect();
    if (r.width != group->LaidOutSize(0) || r.height != group->LaidOutSize(1)) MarkLayoutDirty(rect);
  }
  if (dirtyLayouts_.empty()) return;
  // The queue is emptied before the rebuild, so marks made meanwhile cannot alter the list being
  // walked, and a rebuild that throws does not leave its roots queued. The clear() is needed
  // because a moved-from vector's contents are unspecified.
  auto dirty = std::move(dirtyLayouts_);
  dirtyLayouts_.clear();
  Guard("Exception rebuilding a UI layout", [&] { LayoutRebuilder::RebuildRoots(dirty); });
}

void UiSystem::BeforeRender() {
  ++renderSerial_;
  RebuildDirtyLayouts();
  // Renderers inside canvases are drawn by their canvas.
  std::vector<Handle<Renderer>> found;
  for (const Entry& e : canvases_) {
    if (!e.canvas->IsActiveAndEnabled()) continue;
    e.canvas->GetGameObject().Walk([&](GameObject& go) {
      for (const auto& c : go.Components()) {
        auto* r = dynamic_cast<Renderer*>(c.get());
        // A canvas that is itself a renderer is left unflagged, since it is the one drawing the
        // others.
        if (!r || dynamic_cast<Canvas*>(r)) continue;
        r->SetDrawnByOverlay(true);
        found.emplace_back(r);
      }
    });
  }
  // Renderers claimed last time but not found now, because they left their canvas or it was
  // disabled, go back to the world pass. Handles are kept because a renderer may have been
  // destroyed in between; Get() then gives null and it is skipped.
  for (const auto& h : canvasRenderers_) {
    Renderer* r = h.Get();
    if (!r) continue;
    bool still = std::any_of(found.begin(), found.end(), [&](const Handle<Renderer>& f) { return f.Raw() == r; });
    if (!still) r->SetDrawnByOverlay(false);
  }
  canvasRenderers_ = std::move(found);
}

UiLayer::ScreenCover UiSystem::PrepareScreen(int width, int height) {
  std::vector<Canvas*> canvases = OverlayCanvases();
  // The last lists become the basis for comparison, and the older list objects are reused for the
  // new build.
  std::swap(current_, previous_);
  while (current_.size() < canvases.size()) current_.push_back(std::make_unique<CanvasDrawList>());
  current_.resize(canvases.size());
  for (std::size_t i = 0; i < canvases.size(); ++i) current_[i]->Build(*canvases[i], width, height);
  prepared_ = true;
  preparedWidth_ = width;
  preparedHeight_ = height;
  coverCanvas_ = coverCommand_ = -1;
  // Walks from the top canvas down and stops at the first cover. With covers at command 0 of
  // canvas 0 and command 4 of canvas 1, the result is canvas 1, command 4.
  for (std::size_t i = current_.size(); i-- > 0;) {
    int k = current_[i]->LastFullCover();
    if (k >= 0) {
      coverCanvas_ = static_cast<int>(i);
      coverCommand_ = k;
      break;
    }
  }
  if (coverCanvas_ < 0) return ScreenCover::Partial;
  // A different number of canvases already counts as a change; otherwise the comparison stops at
  // the first list that differs.
  bool same = previous_.size() == current_.size();
  for (std::size_t i = 0; same && i < current_.size(); ++i) same = current_[i]->SameAs(*previous_[i]);
  return same ? ScreenCover::HiddenUnchanged : ScreenCover::Hidden;
}

void UiSystem::DrawUiChanges(Framebuffer& screen) {
  PixelClip damage{0, 0, 0, 0};
  // Damage can be bounded only between lists that pair up one to one and were built for this
  // screen's size. A false result from AddDifference also gives up on it.
  bool bounded = prepared_ && previous_.size() == current_.size() && preparedWidth_ == screen.Width() &&
                 preparedHeight_ == screen.Height();
  for (std::size_t i = 0; bounded && i < current_.size(); ++i) bounded = current_[i]->AddDifference(*previous_[i], damage);
  // Computed in 64 bits so the products cannot overflow an int. On a 1920x1080 screen (2073600
  // pixels), damage of 1200x900 doubles to 2160000 and is drawn whole, while 1000x1000 doubles to
  // 2000000 and stays partial.
  const long long area = static_cast<long long>(std::max(0, damage.x1 - damage.x0)) * std::max(0, damage.y1 - damage.y0);
  // A change over much of the screen is cheaper drawn whole than walked twice.
  if (!bounded || area * 2 > static_cast<long long>(screen.Width()) * screen.Height()) {
    // `prepared_` is left as it is here, so DrawUi can reuse the lists just built when their size
    // fits.
    DrawUi(screen, nullptr, true);
    return;
  }
  prepared_ = false;
  if (area == 0) return;
  // Everything from the topmost whole-screen cover on, limited to the changed pixels: the cover
  // repaints their background first.
  for (std::size_t i = static_cast<std::size_t>(coverCanvas_); i < current_.size(); ++i) {
    std::size_t from = static_cast<int>(i) == coverCanvas_ ? static_cast<std::size_t>(coverCommand_) : 0;
    current_[i]->Draw(screen, damage, from);
  }
}

void UiSystem::DrawUi(Framebuffer& target, const Camera* /*camera*/, bool toScreen) {
  if (!toScreen) return;
  // Builds the lists on the spot when none are waiting or they were made for another size.
  if (!prepared_ || preparedWidth_ != target.Width() || preparedHeight_ != target.Height())
    PrepareScreen(target.Width(), target.Height());
  prepared_ = false;
  const PixelClip whole = PixelClip::Whole(target.Width(), target.Height());
  // Everything under the topmost opaque cover of the whole screen is hidden.
  const std::size_t first = coverCanvas_ >= 0 ? static_cast<std::size_t>(coverCanvas_) : 0;
  for (std::size_t i = first; i < current_.size(); ++i) {
    // Only the cover's own canvas starts partway through its list. Without a cover the index is
    // -1, which matches no canvas, so every list is drawn from command 0.
    std::size_t from = static_cast<int>(i) == coverCanvas_ ? static_cast<std::size_t>(coverCommand_) : 0;
    current_[i]->Draw(target, whole, from);
  }
}

}  // namespace engine
