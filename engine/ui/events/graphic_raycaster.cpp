/*
 * Finds the raycast-target graphics of one canvas under a screen point by walking the object tree
 * in draw order and then reversing what was found, so the topmost comes first. A root canvas is
 * walked by Visit, which hands transform, rectangle, clip and blocking down from parent to child;
 * a nested canvas drawn on its own gets the same state from CanvasDrawList::Walk. Both paths sort
 * components through the cache behind KindOf, test the point with Inside and append through Hit.
 */
#include "engine/ui/events/graphic_raycaster.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_list.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/events/pointer_event_data.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// Registers even without a canvas: Raycast looks the canvas up on each call, so one added later is
// found.
void GraphicRaycaster::OnEnable() {
  if (!GetComponent<Canvas>()) {
    Log::Warning("GraphicRaycaster on " + Name() + ": there is no Canvas on its object, so it finds nothing");
  }
  EventSystem::Of(GetWorld()).AddRaycaster(this);
}

void GraphicRaycaster::OnDisable() {
  // FindService rather than Of, which would install an event system just to leave it.
  if (auto* events = GetWorld().FindService<EventSystem>()) events->RemoveRaycaster(this);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Raycast(eventData.position, results);
}

// What an element passes to its children. Visit copies it, so a group or mask affects its own
// subtree and never a sibling. The rectangle is in local space, the clip in screen space.
struct GraphicRaycaster::Walk {
  Affine2D localToScreen;
  Rect rect;
  bool clipped = false;
  Rect clip;
  bool blocksRaycasts = true;
};

GraphicRaycaster::Kind GraphicRaycaster::KindOf(const Component& component) {
  // Compared by address; a type that had two type_info objects would merely get a second entry of
  // the same kind.
  const std::type_info* type = &typeid(component);
  for (const auto& [t, kind] : kinds_) {
    if (t == type) return kind;
  }
  Kind kind = Kind::Other;
  if (dynamic_cast<const RectTransform*>(&component)) kind = Kind::Rect;
  else if (dynamic_cast<const Canvas*>(&component)) kind = Kind::Canvas;
  else if (dynamic_cast<const CanvasGroup*>(&component)) kind = Kind::Group;
  else if (dynamic_cast<const RectMask*>(&component)) kind = Kind::Mask;
  else if (dynamic_cast<const Graphic*>(&component)) kind = Kind::Graphic;
  kinds_.emplace_back(type, kind);
  return kind;
}

// Needs a canvas on this object, which Raycast has checked before either walk starts.
void GraphicRaycaster::Hit(GameObject& go, Vector2 point, int depth, std::vector<RaycastResult>& results) {
  RaycastResult hit;
  hit.gameObject = Handle<GameObject>(&go);
  hit.module = Handle<GraphicRaycaster>(this);
  hit.sortingOrder = GetComponent<Canvas>()->SortingOrder();
  hit.depth = depth;
  hit.screenPosition = point;
  results.push_back(std::move(hit));
}

namespace {

// The point is taken back into local space, so turned and scaled rectangles need no special case.
// Edges are half open: with x from -50 to 50, -50 hits and 50 misses, so neighbours sharing an
// edge do not both take the point.
bool Inside(const Affine2D& localToScreen, const Rect& rect, Vector2 point) {
  Affine2D screenToLocal;
  if (!localToScreen.Inverse(screenToLocal)) return false;  // squashed flat: nothing to hit
  Vector2 local = screenToLocal.Apply(point);
  return local.x >= rect.XMin() && local.x < rect.XMax() && local.y >= rect.YMin() && local.y < rect.YMax();
}

// A rectangle's local space in its parent rectangle's space, and its own rectangle: the rules of
// RectTransform::LocalToParentSpace and RectIn for an element below a root canvas.
Affine2D LocalToParent(const RectTransform& r, const Rect& parent) {
  Vector2 aMin = r.AnchorMin(), aMax = r.AnchorMax(), pivot = r.Pivot(), at = r.AnchoredPosition();
  // The pivot picks the point between the anchors. With anchors 0 and 1, pivot 0.25 and a parent
  // from -100 of width 200, x starts at -100 + 200 * 0.25 = -50 before the offsets.
  Vector2 anchor{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  const Transform& t = r.GetTransform();
  Vector3 offset = t.LocalPosition();
  float x = parent.x + parent.width * anchor.x + at.x + offset.x;
  float y = parent.y + parent.height * anchor.y + at.y + offset.y;
  Vector3 scale = t.LocalScale();
  float cs = 1.0f, sn = 0.0f;
  if (!(t.LocalRotation() == Quaternion::Identity())) {
    // Only the turn about z counts; the result is a flat 2D transform.
    float radians = t.LocalEulerAngles().z * Mathf::Deg2Rad;
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  return Affine2D{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, x, y};
}

// The origin is the pivot. A parent width of 200, anchors 0 and 1 and a size delta of -20 give
// width 180, and with pivot 0.5 x runs from -90 to 90.
Rect OwnRect(const RectTransform& r, const Rect& parent) {
  Vector2 aMin = r.AnchorMin(), aMax = r.AnchorMax(), size = r.SizeDelta(), pivot = r.Pivot();
  float width = parent.width * (aMax.x - aMin.x) + size.x;
  float height = parent.height * (aMax.y - aMin.y) + size.y;
  return Rect(-pivot.x * width, -pivot.y * height, width, height);
}

}  // namespace

// The canvas's tree in draw order (an object's graphics, then its children in order), as
// CanvasDrawList::Walk lays it out: rectangles, groups' blocking, masks' clips, nested canvases drawn
// on their own left out.
void GraphicRaycaster::Visit(GameObject& go, const Walk& parent, bool isRoot, Vector2 point, int& depth,
                             std::vector<RaycastResult>& results) {
  if (!go.ActiveInHierarchy()) return;
  const RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
  bool group = false, mask = false, graphic = false;
  Walk walk = parent;
  const auto& components = go.Components();
  // The transform always comes first and is nothing to the ray caster.
  for (std::size_t i = 1; i < components.size(); ++i) {
    const auto& c = components[i];
    switch (KindOf(*c)) {
      case Kind::Rect: rect = static_cast<const RectTransform*>(c.get()); break;
      case Kind::Canvas: canvas = static_cast<const Canvas*>(c.get()); break;
      case Kind::Group:
        // The first enabled group on the object decides. Once blocking is off above, no group
        // below turns it on again.
        if (!group && c->Enabled()) {
          group = true;
          walk.blocksRaycasts = walk.blocksRaycasts && static_cast<const CanvasGroup*>(c.get())->BlocksRaycasts();
        }
        break;
      case Kind::Mask: mask = mask || c->Enabled(); break;
      case Kind::Graphic:
        graphic = graphic || (c->Enabled() && static_cast<const Graphic*>(c.get())->RaycastTarget());
        break;
      case Kind::Other: break;
    }
  }
  // A nested canvas that is disabled or drawn inline is walked on as an ordinary element.
  if (!isRoot && canvas && canvas->Enabled() && canvas->DrawnOnItsOwn()) return;
  // Without a RectTransform the element keeps its parent's space and rectangle, and its children
  // are laid out against those.
  if (rect) {
    if (isRoot) {
      float s = canvas->ScaleFactor();
      walk.localToScreen = Affine2D::Scale(s, s) * rect->LocalToParentSpace(Rect());
      walk.rect = rect->RectIn(Rect());
    } else {
      walk.localToScreen = parent.localToScreen * LocalToParent(*rect, parent.rect);
      walk.rect = OwnRect(*rect, parent.rect);
    }
  }
  // Counts each visited object, hit or not, across the whole walk: root 1, first child 2, its
  // child 3, second child 4.
  ++depth;
  if (graphic && walk.blocksRaycasts && (!walk.clipped || walk.clip.Contains(point)) &&
      Inside(walk.localToScreen, walk.rect, point)) {
    Hit(go, point, depth, results);
  }
  Transform& t = go.GetTransform();
  const int n = t.ChildCount();
  if (n == 0) return;
  // Set after the object's own test, so a mask clips its descendants but not the graphic beside
  // it. The clip is an upright screen rectangle, so a turned mask clips to its bounds, and nested
  // masks narrow it further.
  if (mask) {
    Rect box = walk.localToScreen.Bounds(walk.rect);
    walk.clip = walk.clipped ? walk.clip.Intersection(box) : box;
    walk.clipped = true;
  }
  for (int i = 0; i < n; ++i) Visit(t.GetChild(i)->GetGameObject(), walk, false, point, depth, results);
}

void GraphicRaycaster::Raycast(Vector2 point, std::vector<RaycastResult>& results) {
  if (!IsActiveAndEnabled()) return;
  const Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->DrawnOnItsOwn()) return;
  if (canvas->DrawnByCamera()) {
    const Camera* camera = canvas->RootCanvas()->WorldCamera();
    if (camera && camera->TargetTexture()) return;  // drawn into a texture, not where a finger is
  }
  // Hits already in the list stay in place: after two earlier entries, A, B, C found here become
  // C, B, A behind them.
  const std::size_t first = results.size();
  int depth = 0;
  if (canvas->IsRootCanvas()) {
    Visit(GetGameObject(), Walk{}, true, point, depth, results);
  } else {
    // A nested canvas drawn on its own stands in the transforms, groups and masks above it: the
    // draw list's own walk lays that out.
    CanvasDrawList::Walk(*canvas, [&](GameObject& go, const UiElementState& state, const Rect& rect) {
      // Counted before the tests, so elements that are blocked or clipped still take a number.
      ++depth;
      if (!state.blocksRaycasts || (state.clipped && !state.clip.Contains(point))) return;
      bool graphic = false;
      for (const auto& c : go.Components()) {
        graphic = graphic || (KindOf(*c) == Kind::Graphic && c->Enabled() &&
                              static_cast<const Graphic*>(c.get())->RaycastTarget());
      }
      if (graphic && Inside(state.localToScreen, rect, point)) Hit(go, point, depth, results);
    });
  }
  // Topmost (drawn last) first.
  std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
