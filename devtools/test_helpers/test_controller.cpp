/*
 * Writes the bounds of the drag object's collider and of the zone to the log at each release.
 * OnEnable hooks OnMouseUp to the object's event and OnDisable unhooks it; without both references
 * nothing is hooked.
 */
#include "devtools/test_helpers/test_controller.hpp"

#include "engine/core/default_text.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"

namespace GameModes::Test {

namespace {

// The order is centre, minimum corner, maximum corner.
std::string BoundsLine(const engine::Bounds& b) {
  return engine::DefaultText::Of(b.center) + " " + engine::DefaultText::Of(b.Min()) + " " + engine::DefaultText::Of(b.Max());
}

}  // namespace

void TestController::VisitFields(engine::FieldVisitor& v) {
  v.Field("_dragObject", _dragObject);
  v.Field("_placeableZone", _placeableZone);
}

void TestController::OnEnable() {
  if (!_dragObject || !_placeableZone) {
    // Once per controller: a scene missing a reference says so, and the controller stays quiet.
    if (!m_reportedMissing) {
      engine::Log::Error("TestController " + Name() + ": " + (!_dragObject ? "_dragObject" : "_placeableZone") +
                         " is not set; releases are not reported");
      m_reportedMissing = true;
    }
    return;
  }
  m_onMouseUp = engine::Event<>::Handler::Bind(this, &TestController::OnMouseUp);
  // Remembered apart from _dragObject, a public field that may point elsewhere by the time
  // OnDisable has to remove the handler.
  m_subscribedTo = _dragObject;
  _dragObject->OnMouseUpEvent += m_onMouseUp;
}

void TestController::OnDisable() {
  // Get returns null if nothing was hooked or the object is gone; then there is no event to leave.
  if (TestDragObject* drag = m_subscribedTo.Get()) drag->OnMouseUpEvent -= m_onMouseUp;
  m_subscribedTo = {};
  m_onMouseUp = {};
}

void TestController::OnMouseUp() {
  TestDragObject* drag = _dragObject.Get();
  PlaceableZone* zone = _placeableZone.Get();
  // Either one may have been destroyed since OnEnable checked them.
  if (drag == nullptr || zone == nullptr) return;
  engine::Bounds dragBounds;
  if (const auto* c = drag->GetComponent<engine::Collider>()) {
    dragBounds = c->WorldBounds();
  } else if (const auto* c2 = drag->GetComponent<engine::Collider2D>()) {
    dragBounds = c2->WorldBounds();
  } else {
    engine::Log::Error("TestController " + Name() + ": the drag object " + drag->Name() + " has no collider");
    return;
  }
  engine::Log::Info(BoundsLine(dragBounds));
  engine::Log::Info(BoundsLine(zone->Bounds()));
}

}  // namespace GameModes::Test
