/*
 * Walks a canvas's object tree and turns what its graphics and renderers show into a flat list of
 * pixel commands, which can then be drawn or compared with another list. On the way down, Enter
 * works out an object's own transform, rectangle and group values, and ChildState adds its mask
 * for the children. Build runs the walk, and AddQuad turns quads into commands with clips, bounds
 * and masks. Draw replays the list in order, so later commands cover earlier ones. Commands point
 * into mask buffers the list owns, which the next Build hands out again.
 */
#include "engine/ui/canvas_draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/math/matrix4x4.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

template <class T>
T* EnabledComponent(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) return t;
  }
  return nullptr;
}

// Pixel i is inside [lo, hi) when its centre i + 0.5 is.
int FirstPixel(float lo) { return static_cast<int>(std::ceil(std::clamp(lo, -1e8f, 1e8f) - 0.5f)); }

// Boxes that do not overlap give x0 >= x1 or y0 >= y1, so callers test for that before using the
// result.
PixelClip Intersect(PixelClip a, const PixelClip& b) {
  a.x0 = std::max(a.x0, b.x0);
  a.y0 = std::max(a.y0, b.y0);
  a.x1 = std::min(a.x1, b.x1);
  a.y1 = std::min(a.y1, b.y1);
  return a;
}

// The pixels of a target-space rectangle (y down).
PixelClip PixelsOf(const Rect& r) { return {FirstPixel(r.x), FirstPixel(r.y), FirstPixel(r.XMax()), FirstPixel(r.YMax())}; }

bool AxisAligned(const Affine2D& m) { return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f; }

}  // namespace

void CanvasDrawList::Start(const Canvas& canvas, UiElementState& state, Rect& rect) {
  state = UiElementState{};
  rect = Rect();
  if (canvas.IsRootCanvas()) return;
  // A nested canvas drawn on its own inherits the transforms, groups and masks of the objects above
  // it, from its root canvas down.
  std::vector<GameObject*> chain;
  const GameObject* root = &canvas.RootCanvas()->GetGameObject();
  for (Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent()) {
    chain.push_back(&t->GetGameObject());
    if (&t->GetGameObject() == root) break;
  }
  // The chain was gathered upwards, so it is run backwards to build up transforms, alpha and clips
  // from the root down. The canvas itself is left to WalkFrom.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    UiElementState own;
    Rect ownRect;
    Enter(**it, state, rect, own, ownRect);
    state = ChildState(**it, own, ownRect);
    rect = ownRect;
  }
}

bool CanvasDrawList::Enter(GameObject& go, const UiElementState& parent, const Rect& parentRect,
                           UiElementState& state, Rect& rect) {
  state = parent;
  rect = parentRect;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    auto* canvas = go.GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) {
      float s = canvas->ScaleFactor();
      state.localToScreen = Affine2D::Scale(s, s) * rt->LocalToParentSpace(Rect());
    } else {
      state.localToScreen = parent.localToScreen * rt->LocalToParentSpace(parentRect);
    }
    rect = rt->RectIn(parentRect);
  }
  if (auto* group = EnabledComponent<CanvasGroup>(go)) {
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25, while the input switches stay off
    // below the first group that turns them off.
    state.alpha *= group->Alpha();
    state.interactable = state.interactable && group->Interactable();
    state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
  }
  return true;
}

// The mask narrows the clip of the children, not of the masked object itself. A turned mask clips
// to the upright box around it.
UiElementState CanvasDrawList::ChildState(GameObject& go, const UiElementState& state, const Rect& rect) {
  if (!EnabledComponent<RectMask>(go)) return state;
  UiElementState child = state;
  Rect box = state.localToScreen.Bounds(rect);
  child.clip = state.clipped ? state.clip.Intersection(box) : box;
  child.clipped = true;
  return child;
}

void CanvasDrawList::WalkFrom(GameObject& go, const UiElementState& parent, const Rect& parentRect, bool isStart,
                              const std::function<void(GameObject&, const UiElementState&, const Rect&)>& visit) {
  if (!go.ActiveInHierarchy()) return;
  // The start may itself be a canvas drawn on its own, so it is exempt from the test; a nested one
  // ends the walk there, with its whole subtree.
  if (!isStart) {
    auto* canvas = go.GetComponent<Canvas>();
    if (canvas && canvas->Enabled() && canvas->DrawnOnItsOwn()) return;
  }
  UiElementState state;
  Rect rect;
  Enter(go, parent, parentRect, state, rect);
  visit(go, state, rect);
  Transform& t = go.GetTransform();
  const int n = t.ChildCount();
  if (n == 0) return;
  UiElementState child = ChildState(go, state, rect);
  for (int i = 0; i < n; ++i) WalkFrom(t.GetChild(i)->GetGameObject(), child, rect, false, visit);
}

void CanvasDrawList::Build(const Canvas& canvas, int width, int height) {
  width_ = width;
  height_ = height;
  commands_.clear();
  renderers_.clear();
  masksUsed_ = 0;
  // Screen pixels (y up) to target pixels (y down).
  const Affine2D screenToTarget{1, 0, 0, -1, 0, static_cast<float>(height)};
  const PixelClip whole = PixelClip::Whole(width, height);
  Walk(canvas, [&](GameObject& go, const UiElementState& state, const Rect& rect) {
    if (state.alpha <= 0.0f) return;
    PixelClip clip = whole;
    if (state.clipped) {
      Rect r = state.clip;
      // Clips are kept in y-up screen pixels, so the top edge becomes height - YMax: in a target
      // 100 high, a clip from y 10 to 30 becomes rows 70 to 89.
      clip = Intersect(whole, PixelsOf(Rect(r.x, height - r.YMax(), r.width, r.height)));
      if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    }
    const Affine2D localToTarget = screenToTarget * state.localToScreen;
    for (const auto& component : go.Components()) {
      Component* c = component.get();
      if (!c->Enabled()) continue;
      if (auto* graphic = dynamic_cast<Graphic*>(c)) {
        mesh_.Clear();
        Guard("Exception building a UI graphic", [&] { graphic->PopulateMesh(mesh_, rect); });
        if (auto* outline = go.GetComponent<Outline>(); outline && outline->Enabled()) {
          outline->ModifyMesh(mesh_, graphic->GetColor().a);
        }
        const Color stateTint = graphic->StateTint();
        for (const UiQuad& quad : mesh_.Quads()) AddQuad(quad, localToTarget, clip, state.alpha, stateTint);
      } else if (auto* renderer = dynamic_cast<Renderer*>(c); renderer && !dynamic_cast<Canvas*>(c)) {
        // A particle system inside the canvas: world units are canvas units, its object's world
        // position sits at the object's place on the canvas.
        renderers_.push_back(renderer);
        Command command;
        command.renderer = renderer;
        command.clip = clip;
        // One scale has to serve both axes, so it is the root of the area scale: 4 by 1 gives 2,
        // as does 2 by 2. Near zero the command is dropped, as the lines below divide by it.
        float s = std::sqrt(std::fabs(state.localToScreen.Determinant()));
        if (s <= 1e-6f) continue;
        Vector2 at = localToTarget.Apply({0, 0});
        Vector3 origin = go.GetTransform().Position();
        CameraView& view = command.view;
        view.width = width;
        view.height = height;
        // Half the view's height in world units: a target 600 high at scale 2 gives 150, so 300
        // units fill 600 pixels.
        view.orthographicSize = height / (2.0f * s);
        view.nearClip = -1e9f;
        view.farClip = 1e9f;
        // Moves the object's origin to its offset from the target's centre: at x 600 in a target
        // 800 wide, scale 2 puts it 100 units to the right. The y term is negated because target
        // rows count downwards.
        Vector3 shift{-origin.x + (at.x - width * 0.5f) / s, -origin.y - (at.y - height * 0.5f) / s, -origin.z};
        view.worldToView = Matrix4x4::TRS(shift, Quaternion::Identity(), Vector3::One());
        commands_.push_back(std::move(command));
      }
    }
  });
}

void CanvasDrawList::AddQuad(const UiQuad& quad, const Affine2D& localToTarget, const PixelClip& clip, float alpha,
                             Color stateTint) {
  if (!quad.texture) return;
  Command command;
  command.quad.texture = quad.texture;
  command.quad.source = quad.source;
  command.quad.texelToTarget = localToTarget * quad.texelToLocal;
  command.quad.tint = quad.color * stateTint;
  command.quad.tint.a *= alpha;
  if (command.quad.tint.a <= 0.0f) return;
  command.clip = clip;
  // Same compares these numbers and not the texture pointer; they are read now, so a list built
  // after the version changed differs from this one.
  command.textureSerial = quad.texture->Serial();
  command.textureVersion = quad.texture->Version();
  const bool aligned = AxisAligned(localToTarget);
  // An aligned quad is cut to the pixels whose centres it holds: edges at 10.4 and 20.6 give
  // pixels 10 to 20. Other quads keep the caller's clip.
  if (aligned) command.clip = Intersect(clip, PixelsOf(localToTarget.Bounds(quad.bounds)));
  if (command.clip.x0 >= command.clip.x1 || command.clip.y0 >= command.clip.y1) return;
  // The white texture's inner texels sample white wherever the clip lets the quad draw.
  command.solid = aligned && quad.polygon.empty() && quad.texture == &Graphic::WhiteTexture();
  if (command.solid) {
    command.bounds = command.clip;
  } else {
    // The source rectangle grown by the half texel the compositor draws around it, plus a pixel.
    const Rect& r = quad.source;
    Rect box = command.quad.texelToTarget.Bounds(Rect(r.x - 0.5f, r.y - 0.5f, r.width + 1.0f, r.height + 1.0f));
    PixelClip grown = PixelsOf(box);
    grown.x0 -= 1;
    grown.y0 -= 1;
    grown.x1 += 1;
    grown.y1 += 1;
    command.bounds = Intersect(command.clip, grown);
  }
  if (!quad.polygon.empty()) {
    // The wedge of a radial fill: the pixels whose centres lie inside the polygon (even-odd).
    if (masksUsed_ == masks_.size()) masks_.push_back(std::make_unique<MaskBuffer>());
    // The buffers sit behind unique_ptr, so growing masks_ does not move those that earlier
    // commands already point to.
    MaskBuffer& mask = *masks_[masksUsed_++];
    mask.Reset(width_, height_);
    std::vector<Vector2> points;
    points.reserve(quad.polygon.size());
    for (const Vector2& p : quad.polygon) points.push_back(localToTarget.Apply(p));
    std::vector<float> crossings;
    const PixelClip& c = command.clip;
    for (int y = std::max(0, c.y0); y < std::min(height_, c.y1); ++y) {
      float py = y + 0.5f;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        Vector2 a = points[i], b = points[(i + 1) % points.size()];
        // An edge counts when just one of its ends has y <= py. A corner lying on the line is then
        // not counted twice where the outline passes through it, and level edges never reach the
        // division below.
        if ((a.y <= py) == (b.y <= py)) continue;
        crossings.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings pair up as entry and exit: 2.5 and 7.5 cover pixels 2 to 6, since pixel 7
      // has its centre on the far edge.
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        int x0 = std::max({0, c.x0, FirstPixel(crossings[i])});
        int x1 = std::min({width_, c.x1, FirstPixel(crossings[i + 1])});
        if (x0 < x1) mask.Cover(y, x0, x1);
      }
    }
    command.quad.mask = &mask;
    // Same compares these points in place of the mask's pixels.
    command.polygon = std::move(points);
  }
  commands_.push_back(std::move(command));
}

void CanvasDrawList::Fill(Framebuffer& target, const PixelClip& clip, Color tint) {
  const Pixel source = pixel::FromColor(tint);
  const std::uint32_t a = pixel::A(source);
  if (a == 0) return;
  // Needs clip.x1 not below clip.x0, or the unsigned count would wrap to a huge one; Draw skips
  // empty clips before calling.
  const std::size_t n = static_cast<std::size_t>(clip.x1 - clip.x0);
  if (a == 255) {
    for (int y = clip.y0; y < clip.y1; ++y) std::fill_n(target.Row(y) + clip.x0, n, source);
    return;
  }
  // Source over, premultiplied, with the compositor's integer blend: dst * (256 - a) >> 8 + src, two
  // channels at a time (each product fits its 16 bits).
  const std::uint32_t keep = 256 - a;
  for (int y = clip.y0; y < clip.y1; ++y) {
    Pixel* row = target.Row(y) + clip.x0;
    for (std::size_t i = 0; i < n; ++i) {
      const Pixel d = row[i];
      const std::uint32_t rb = (((d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
      const std::uint32_t ga = ((((d >> 8) & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
      // The sum cannot carry into the next channel while no source channel exceeds a: at a = 128 a
      // destination of 255 keeps 127, and adding at most 128 gives 255.
      row[i] = (rb | (ga << 8)) + source;
    }
  }
}

// Draws nothing into a target of another size, as the commands hold pixel positions for the built
// one. A LastFullCover result of -1 must not be passed as first: as a size_t it lies past the end.
void CanvasDrawList::Draw(Framebuffer& target, PixelClip clip, std::size_t first) const {
  if (target.Width() != width_ || target.Height() != height_) return;
  // A band holds only some rows.
  clip.y0 = std::max(clip.y0, target.FirstRow());
  clip.y1 = std::min(clip.y1, target.FirstRow() + target.HeldRows());
  for (std::size_t i = first; i < commands_.size(); ++i) {
    const Command& command = commands_[i];
    PixelClip c = Intersect(command.clip, clip);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) continue;
    if (command.renderer) {
      RenderContext context{target, command.view, nullptr, false, c};
      Guard("Exception drawing a renderer in a canvas", [&] { command.renderer->Draw(context); });
    } else if (command.solid) {
      Fill(target, c, command.quad.tint);
    } else {
      Compositor::DrawQuad(target, command.quad, c);
    }
  }
}

int CanvasDrawList::LastFullCover() const {
  for (std::size_t i = commands_.size(); i-- > 0;) {
    const Command& c = commands_[i];
    if (c.solid && pixel::A(pixel::FromColor(c.quad.tint)) == 255 && c.clip.x0 <= 0 && c.clip.y0 <= 0 &&
        c.clip.x1 >= width_ && c.clip.y1 >= height_)
      return static_cast<int>(i);
  }
  return -1;
}

bool CanvasDrawList::Same(const Command& a, const Command& b) {
  // A list holding a renderer therefore differs even from itself.
  if (a.renderer || b.renderer) return false;
  const Affine2D &m = a.quad.texelToTarget, &n = b.quad.texelToTarget;
  const Color &s = a.quad.tint, &t = b.quad.tint;
  if (a.textureSerial != b.textureSerial || a.textureVersion != b.textureVersion || !(a.quad.source == b.quad.source) ||
      m.a != n.a || m.b != n.b || m.c != n.c || m.d != n.d || m.tx != n.tx || m.ty != n.ty || s.r != t.r || s.g != t.g ||
      s.b != t.b || s.a != t.a || a.clip.x0 != b.clip.x0 || a.clip.y0 != b.clip.y0 || a.clip.x1 != b.clip.x1 ||
      a.clip.y1 != b.clip.y1 || a.polygon.size() != b.polygon.size())
    return false;
  for (std::size_t k = 0; k < a.polygon.size(); ++k) {
    if (a.polygon[k].x != b.polygon[k].x || a.polygon[k].y != b.polygon[k].y) return false;
  }
  return true;
}

bool CanvasDrawList::SameAs(const CanvasDrawList& other) const {
  if (width_ != other.width_ || height_ != other.height_ || commands_.size() != other.commands_.size()) return false;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (!Same(commands_[i], other.commands_[i])) return false;
  }
  return true;
}

bool CanvasDrawList::AddDifference(const CanvasDrawList& other, PixelClip& damage) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  // An empty damage box is replaced and not merged: joining 50..60 to an empty 0..0 would give
  // 0..60 and take in too much.
  auto add = [&](const PixelClip& b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    if (damage.x0 >= damage.x1 || damage.y0 >= damage.y1) {
      damage = b;
      return;
    }
    damage.x0 = std::min(damage.x0, b.x0);
    damage.y0 = std::min(damage.y0, b.y0);
    damage.x1 = std::max(damage.x1, b.x1);
    damage.y1 = std::max(damage.y1, b.y1);
  };
  // Commands past the end of the shorter list count in full. One inserted near the front shifts
  // the later ones, so their bounds are added too where they no longer match.
  const std::size_t n = std::max(commands_.size(), other.commands_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Command* a = i < commands_.size() ? &commands_[i] : nullptr;
    const Command* b = i < other.commands_.size() ? &other.commands_[i] : nullptr;
    // damage may already have grown when this returns false, so the caller cannot take it as the
    // full extent.
    if ((a && a->renderer) || (b && b->renderer)) return false;
    if (a && b && Same(*a, *b)) continue;
    // Both places count: where a quad moved, the old pixels have changed as well as the new.
    if (a) add(a->bounds);
    if (b) add(b->bounds);
  }
  return true;
}

}  // namespace engine
