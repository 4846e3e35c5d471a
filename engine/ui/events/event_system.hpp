#pragma once
// The world's UI pointer events: in each input phase every reported touch (the window's mouse is
// finger 0) is ray cast through the enabled UI ray casters, topmost canvas first, and turned into
// pointer enter, exit, down, up, click and drag calls on the components that implement the handler
// interfaces (pointer_*_handler.hpp, drag_handler.hpp), and into the current selection
// (select_handler.hpp). Every call runs inside the exception boundary; every object is held by a
// handle, so one destroyed during a press hears nothing more.
//
// A touch that begins over a UI graphic belongs to the UI: the collider pointer events of
// engine/input ask this system and pick no world object under it. Game code asks the same question
// with IsPointerOverUi. One per world (a world service, installed when the first ray caster is
// enabled, or on first use); it runs right after the input system's update. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/input/touch.hpp"
#include "engine/ui/events/pointer_event_data.hpp"
#include "engine/ui/events/raycast_result.hpp"

namespace engine {

class GraphicRaycaster;
class World;

class EventSystem {
 public:
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The world's event system, installed on first use.
  static EventSystem& Of(World& world);
  // The current world's.
  static EventSystem& Current();

  // ---- ray casts ----
  // Every enabled ray caster's hits at the point, topmost first: canvases in the reverse of the order
  // they are drawn in (overlays above camera canvases, higher sorting order above lower), and in each
  // canvas the later drawn above the earlier.
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
  // A UI graphic takes the point.
  bool IsPointerOverUi(Vector2 screenPosition);
  // The finger (touch) is over a UI graphic as this frame's input phase found it, including the
  // frame it lifts in. False for a finger not reported this frame.
  bool IsPointerOverUi(int fingerId = 0) const;

  // ---- selection ----
  // The selected object (the selectable pressed last, or what code selected); nullptr when none or
  // when it was destroyed. A press that does not land on it (or below it) clears it.
  GameObject* SelectedObject() const { return selected_.Get(); }
  // Tells the old selection's select handlers OnDeselect, then the new one's OnSelect. A change asked
  // for from inside those calls is refused with a warning.
  void SetSelectedObject(GameObject* object);

  // ---- pointers ----
  // How far (pixels) a pointer must move from where it went down before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }
  // What the system holds of a finger that is down, or nullptr.
  const PointerEventData* Pointer(int fingerId) const;
  // Runs one touch through the pointer rules: `pressed` in its first frame, `released` in its last
  // (both at once: a tap within one step). The input phase does this for every reported touch; a
  // caller may feed a touch of its own.
  void ProcessTouch(const Touch& touch, bool pressed, bool released);

  // ---- used by the ray casters and the frame ----
  void AddRaycaster(GraphicRaycaster* raycaster);
  void RemoveRaycaster(GraphicRaycaster* raycaster);
  // The input phase: every reported touch through ProcessTouch.
  void Update();

 private:
  void Press(PointerEventData& data, GameObject* over);
  void Drag(PointerEventData& data);
  void Release(PointerEventData& data, GameObject* over, bool canceled);
  void UpdateHover(PointerEventData& data, GameObject* over);

  World& world_;
  int hookId_ = 0;
  std::vector<Handle<GraphicRaycaster>> raycasters_;
  std::map<int, PointerEventData> pointers_;
  std::vector<int> overUi_;  // fingers over a UI graphic this frame
  std::vector<RaycastResult> hits_;  // reused between casts
  Handle<GameObject> selected_;
  bool selecting_ = false;
  float dragThreshold_ = 10.0f;
};

}  // namespace engine
