#include "engine/ui/events/graphic_raycaster.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_draw_list.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/events/pointer_event_data.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void GraphicRaycaster::OnEnable() { EventSystem::Of(GetWorld()).AddRaycaster(this); }

void GraphicRaycaster::OnDisable() {
  if (auto* events = GetWorld().FindService<EventSystem>()) events->RemoveRaycaster(this);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Raycast(eventData.position, results);
}

void GraphicRaycaster::Raycast(Vector2 point, std::vector<RaycastResult>& results) {
  if (!IsActiveAndEnabled()) return;
  const Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->DrawnOnItsOwn()) return;
  if (canvas->DrawnByCamera()) {
    const Camera* camera = canvas->RootCanvas()->WorldCamera();
    if (camera && camera->TargetTexture()) return;  // drawn into a texture, not where a finger is
  }
  const std::size_t first = results.size();
  int depth = 0;
  // The canvas's own walk: the draw order, so a later graphic lies on top of an earlier one.
  CanvasDrawList::Walk(*canvas, [&](GameObject& go, const UiElementState& state, const Rect& rect) {
    ++depth;
    if (!state.blocksRaycasts) return;
    if (state.clipped && !state.clip.Contains(point)) return;
    const Graphic* graphic = nullptr;
    for (const auto& c : go.Components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (g && g->Enabled() && g->RaycastTarget()) {
        graphic = g;
        break;
      }
    }
    if (!graphic) return;
    Affine2D screenToLocal;
    if (!state.localToScreen.Inverse(screenToLocal)) return;  // squashed flat: nothing to hit
    Vector2 local = screenToLocal.Apply(point);
    if (local.x < rect.XMin() || local.x >= rect.XMax() || local.y < rect.YMin() || local.y >= rect.YMax()) return;
    RaycastResult hit;
    hit.gameObject = Handle<GameObject>(&go);
    hit.module = Handle<GraphicRaycaster>(this);
    hit.sortingOrder = canvas->SortingOrder();
    hit.depth = depth;
    hit.screenPosition = point;
    results.push_back(std::move(hit));
  });
  std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace engine
