#include "engine/ui/events/graphic_raycaster.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/events/pointer_event_data.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The rectangle of `rect` on the screen, laid out in its parent's screen rectangle (as
// RectTransform::ScreenRect does, without walking the ancestors again).
Rect ChildScreenRect(const RectTransform& rect, const Rect& parent) {
  Vector2 aMin = rect.AnchorMin(), aMax = rect.AnchorMax();
  Vector2 lowerLeft = Vector2{parent.x + parent.width * aMin.x, parent.y + parent.height * aMin.y} + rect.OffsetMin();
  Vector2 upperRight = Vector2{parent.x + parent.width * aMax.x, parent.y + parent.height * aMax.y} + rect.OffsetMax();
  return Rect(lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y);
}

}  // namespace

int GraphicRaycaster::SortingOrder() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas ? canvas->SortingOrder() : 0;
}

void GraphicRaycaster::OnEnable() { EventSystem::Of(GetWorld()).AddRaycaster(this); }

void GraphicRaycaster::OnDisable() {
  if (auto* events = GetWorld().FindService<EventSystem>()) events->RemoveRaycaster(this);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Raycast(eventData.position, results);
}

void GraphicRaycaster::Raycast(Vector2 point, std::vector<RaycastResult>& results) {
  if (!IsActiveAndEnabled()) return;
  const int order = SortingOrder();
  const std::size_t first = results.size();
  GameObject& root = GetGameObject();
  const RectTransform* rootRect = root.GetComponent<RectTransform>();
  Rect screen(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  stack_.clear();
  stack_.push_back({&root, rootRect ? rootRect->ScreenRect() : screen, false});
  int depth = 0;
  // Pre-order, children in sibling order: the order the canvas draws in, so a later graphic lies on
  // top of an earlier one.
  while (!stack_.empty()) {
    Node node = stack_.back();
    stack_.pop_back();
    GameObject& go = *node.object;
    if (!go.ActiveInHierarchy() || go.IsDestroyed()) continue;
    // One pass over the components: the final UI types by their exact type, graphics by a cast.
    const RectTransform* rect = nullptr;
    const Graphic* graphic = nullptr;
    bool blocked = node.blocked;
    bool nested = false;
    for (const auto& c : go.Components()) {
      const Component& component = *c;
      const std::type_info& type = typeid(component);
      if (type == typeid(RectTransform)) {
        rect = static_cast<const RectTransform*>(c.get());
      } else if (type == typeid(CanvasGroup)) {
        auto* group = static_cast<const CanvasGroup*>(c.get());
        if (group->Enabled() && !group->BlocksRaycasts()) blocked = true;
      } else if (type == typeid(GraphicRaycaster)) {
        if (&go != &root && c->Enabled()) nested = true;  // a nested canvas that answers for itself
      } else if (type == typeid(Transform) || type == typeid(Canvas)) {
        continue;
      } else if (!graphic) {
        graphic = dynamic_cast<const Graphic*>(c.get());
      }
    }
    if (nested) continue;
    {
      Rect area = node.rect;
      if (rect && &go != &root) area = ChildScreenRect(*rect, node.rect);
      ++depth;
      if (graphic && rect && !blocked && graphic->Enabled() && graphic->RaycastTarget() && area.Contains(point)) {
        RaycastResult hit;
        hit.gameObject = Handle<GameObject>(&go);
        hit.module = Handle<GraphicRaycaster>(this);
        hit.sortingOrder = order;
        hit.depth = depth;
        hit.screenPosition = point;
        results.push_back(std::move(hit));
      }
      Transform& t = go.GetTransform();
      for (int i = t.ChildCount() - 1; i >= 0; --i) {
        stack_.push_back({&t.GetChild(i)->GetGameObject(), area, blocked});
      }
    }
  }
  std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
            [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

}  // namespace engine
