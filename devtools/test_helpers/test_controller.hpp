#pragma once
// A scene component of the drag test scene: on each release of its drag object it logs the bounds of
// the object's collider and of the placement zone's collider, one line each. Listens only while it
// is enabled. Both references are set in the scene.

#include "devtools/test_helpers/test_drag_object.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/placement/placeable_zone.hpp"

namespace GameModes::Test {

class TestController : public engine::Component {
 public:
  engine::Handle<TestDragObject> _dragObject;
  engine::Handle<PlaceableZone> _placeableZone;

  // Serialised: "_dragObject", "_placeableZone".
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMouseUp();

  engine::Event<>::Handler m_onMouseUp;
  engine::Handle<TestDragObject> m_subscribedTo;  // the object whose event holds m_onMouseUp
  bool m_reportedMissing = false;
};

}  // namespace GameModes::Test
