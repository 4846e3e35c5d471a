/*
 * Turns the frame's touches into hover, press, click, drag and selection calls on UI components.
 * In the Input phase, Update hands the touches to ProcessTouch, which keeps one PointerEventData
 * per finger, casts a ray through the canvases and runs hover, then press, drag or release. Press
 * picks the press and drag targets that Drag and Release then work from. A handler may destroy
 * objects, so targets are held as handles and looked up again after calls.
 */
#include "engine/ui/events/event_system.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/collider_pointer_events.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/events/drag_handler.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/events/pointer_click_handler.hpp"
#include "engine/ui/events/pointer_hover_handler.hpp"
#include "engine/ui/events/pointer_press_handler.hpp"
#include "engine/ui/events/select_handler.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

GameObject* ParentObject(GameObject* go) {
  Transform* parent = go->GetTransform().Parent();
  return parent ? &parent->GetGameObject() : nullptr;
}

// One component has to both match one of H and be live; a match on a disabled component does not
// count.
template <class... H>
bool HasLiveHandler(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if ((dynamic_cast<H*>(c.get()) || ...) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object, from `go` up through its ancestors, with a live component of one of H.
template <class... H>
GameObject* FindHandler(GameObject* go) {
  for (; go; go = ParentObject(go)) {
    if (HasLiveHandler<H...>(*go)) return go;
  }
  return nullptr;
}

// Calls fn on every live H of the target. The receivers are taken first, by handle, so a call that
// destroys or disables another receiver keeps it from being called.
template <class H, class Fn>
void Send(GameObject* target, Fn&& fn) {
  if (!target || target->IsDestroyed()) return;
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  }
  for (const auto& h : receivers) {
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    Guard("Exception in a UI event", [&] { fn(*dynamic_cast<H*>(c)); });
  }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
  // The hook holds a bare this, so the destructor has to remove it before the object goes.
  hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Update(); });
}

EventSystem::~EventSystem() { world_.RemovePhaseHook(hookId_); }

EventSystem& EventSystem::Of(World& world) {
  if (auto* events = world.FindService<EventSystem>()) return *events;
  // The input system's update (and the collider pointer events after it) must run first.
  ColliderPointerEvents& colliders = ColliderPointerEvents::Of(world);
  auto events = std::make_shared<EventSystem>(world);
  // The collider events are given this callback, and a weak pointer stops it from keeping the
  // event system alive; once that is gone, the callback answers that no UI blocks the point.
  std::weak_ptr<EventSystem> weak = events;
  colliders.SetScreenBlocker([weak](Vector2 point) {
    auto self = weak.lock();
    return self && self->IsPointerOverUi(point);
  });
  EventSystem& ref = *events;
  world.SetService<EventSystem>(std::move(events));
  return ref;
}

EventSystem& EventSystem::Current() { return Of(World::Current()); }

void EventSystem::AddRaycaster(GraphicRaycaster* raycaster) {
  // Removing first keeps a raycaster from being listed twice, and drops dead handles on the way.
  RemoveRaycaster(raycaster);
  raycasters_.emplace_back(raycaster);
}

void EventSystem::RemoveRaycaster(GraphicRaycaster* raycaster) {
  raycasters_.erase(std::remove_if(raycasters_.begin(), raycasters_.end(),
                                   [raycaster](const Handle<GraphicRaycaster>& h) {
                                     return !h.IsAlive() || h.Raw() == raycaster;
                                   }),
                    raycasters_.end());
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) {
  results.clear();
  // The list of raycasters just decides whether to look at all; the ones asked are found on the
  // canvases.
  if (raycasters_.empty()) return;
  // The canvases drawn on their own, top first; each answers through its ray caster.
  std::vector<Canvas*> canvases = UiSystem::Of(world_).CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    for (GraphicRaycaster* r : (*it)->GetGameObject().GetComponents<GraphicRaycaster>()) r->Raycast(point, results);
  }
}

bool EventSystem::IsPointerOverUi(Vector2 point) {
  // hits_ is shared with ProcessTouch, so a handler that calls this overwrites it; ProcessTouch
  // has by then copied the front result into the pointer's data.
  RaycastAll(point, hits_);
  return !hits_.empty();
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
  return std::find(overUi_.begin(), overUi_.end(), fingerId) != overUi_.end();
}

const PointerEventData* EventSystem::Pointer(int fingerId) const {
  auto it = pointers_.find(fingerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedObject(GameObject* object) {
  if (selecting_) {
    Log::Warning("EventSystem: the selection was changed while it was changing; the change is ignored");
    return;
  }
  GameObject* old = selected_.Get();
  if (old == object) return;
  selecting_ = true;
  // Set before the calls, so handlers that read the selection see the new one, and a change they
  // try to make is refused by selecting_.
  selected_ = Handle<GameObject>(object);
  Send<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
  Send<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

void EventSystem::Update() {
  overUi_.clear();
  std::vector<Touch> touches = InputSystem::Of(world_).Touches();
  // A finger held before that is no longer reported (multi-touch switched off) is cancelled.
  std::vector<int> gone;
  // Collected first and handled after, since ProcessTouch erases from the map this loop runs over.
  for (const auto& [id, data] : pointers_) {
    bool reported = std::any_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; });
    if (!reported) gone.push_back(id);
  }
  for (int id : gone) {
    Touch t;
    t.fingerId = id;
    // The last known position makes the delta zero.
    t.position = pointers_[id].position;
    t.phase = TouchPhase::Canceled;
    ProcessTouch(t, false, true);
    // The cast inside ProcessTouch may have listed the finger as over the UI, which a cancelled
    // one is not.
    overUi_.erase(std::remove(overUi_.begin(), overUi_.end(), id), overUi_.end());
  }
  for (const Touch& t : touches) {
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    ProcessTouch(t, pressed, released);
  }
}

void EventSystem::ProcessTouch(const Touch& touch, bool pressed, bool released) {
  if (pressed) pointers_.erase(touch.fingerId);  // a fresh contact starts from nothing
  auto found = pointers_.find(touch.fingerId);
  if (found == pointers_.end()) {
    if (!pressed) return;  // a finger that went down before the UI was listening
    found = pointers_.emplace(touch.fingerId, PointerEventData{}).first;
  }
  PointerEventData& data = found->second;
  data.pointerId = touch.fingerId;
  // Worked out before data.position is overwritten in the next line.
  data.delta = pressed ? Vector2::Zero() : touch.position - data.position;
  data.position = touch.position;

  RaycastAll(touch.position, hits_);
  data.currentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  if (data.currentRaycast.IsValid() && std::find(overUi_.begin(), overUi_.end(), touch.fingerId) == overUi_.end()) {
    overUi_.push_back(touch.fingerId);
  }
  GameObject* over = data.currentRaycast.gameObject.Get();

  // Hover comes first, so an object hears enter before down; on release the exit follows the up,
  // the click and the end of the drag.
  UpdateHover(data, over);
  if (pressed) Press(data, over);
  // The frame of the lift sends no OnDrag, even if the finger moved in it.
  if (!pressed && !released) Drag(data);
  if (released) {
    Release(data, over, touch.phase == TouchPhase::Canceled);
    UpdateHover(data, nullptr);  // a lifted finger is over nothing
    pointers_.erase(touch.fingerId);
  }
}

// An object counts as hovered when the finger is over it or a descendant. Moving from one button
// to its neighbour in the same panel sends exit to the first and enter to the second, and nothing
// to the panel, which is in both lists.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* over) {
  std::vector<Handle<GameObject>> now;
  for (GameObject* go = over; go; go = ParentObject(go)) now.emplace_back(go);
  std::vector<Handle<GameObject>> before = std::move(data.hovered);
  data.hovered = now;
  data.pointerEnter = Handle<GameObject>(over);
  for (const auto& h : before) {
    if (std::find(now.begin(), now.end(), h) == now.end()) {
      Send<PointerHoverHandler>(h.Get(), [&](PointerHoverHandler& r) { r.OnPointerExit(data); });
    }
  }
  for (const auto& h : now) {
    if (std::find(before.begin(), before.end(), h) == before.end()) {
      Send<PointerHoverHandler>(h.Get(), [&](PointerHoverHandler& r) { r.OnPointerEnter(data); });
    }
  }
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
  data.pressPosition = data.position;
  data.pressRaycast = data.currentRaycast;
  data.dragging = false;
  data.eligibleForClick = true;
  // A press away from the selection clears it; a selectable pressed selects itself when it can.
  if (FindHandler<SelectHandler>(over) != SelectedObject()) SetSelectedObject(nullptr);
  over = data.currentRaycast.gameObject.Get();  // a select handler may have destroyed it
  // An object with just a click handler can take the press as well; the OnPointerDown call then
  // finds no receiver on it.
  GameObject* press = FindHandler<PointerPressHandler, PointerClickHandler>(over);
  data.pointerPress = Handle<GameObject>(press);
  data.pointerDrag = Handle<GameObject>(FindHandler<DragHandler>(over));
  Send<PointerPressHandler>(press, [&](PointerPressHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  if (!data.dragging) {
    Vector2 moved = data.position - data.pressPosition;
    // Squares are compared to save the root: with a threshold of 10, a move of 6 and 8 gives 100
    // against 100 and starts the drag.
    if (moved.x * moved.x + moved.y * moved.y < dragThreshold_ * dragThreshold_) return;
    data.dragging = true;
    // A drag on another object (a list under a button) takes the press over: the pressed object
    // hears its up now and no click.
    GameObject* press = data.pointerPress.Get();
    if (press && press != drag) {
      Send<PointerPressHandler>(press, [&](PointerPressHandler& h) { h.OnPointerUp(data); });
      data.pointerPress.Reset();
      data.eligibleForClick = false;
    }
    Send<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnBeginDrag(data); });
  }
  // In the frame a drag begins, OnDrag follows OnBeginDrag if the finger moved. The target is
  // looked up again, as the first call may have destroyed it.
  if (data.delta.x != 0.0f || data.delta.y != 0.0f) {
    Send<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
  }
}

// A cancelled touch still sends the up and the end of a drag, but no click. A click needs the lift
// to lead to the same handler as the press: down on a button's label and up on its icon both find
// the button.
void EventSystem::Release(PointerEventData& data, GameObject* over, bool canceled) {
  GameObject* press = data.pointerPress.Get();
  Send<PointerPressHandler>(press, [&](PointerPressHandler& h) { h.OnPointerUp(data); });
  press = data.pointerPress.Get();  // the up may have destroyed it
  over = data.currentRaycast.gameObject.Get();
  if (press && data.eligibleForClick && !canceled &&
      FindHandler<PointerPressHandler, PointerClickHandler>(over) == press) {
    Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging) Send<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(data); });
  data.pointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
  data.eligibleForClick = false;
}

}  // namespace engine
