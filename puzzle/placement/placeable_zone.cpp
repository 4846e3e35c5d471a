/*
 * Resolves a collider once on waking and asks it for its box at each call, storing no box; a zone
 * queried before it wakes may still give the zero-size fallback.
 */
#include "puzzle/placement/placeable_zone.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/transform.hpp"

namespace GameModes::Test {

void PlaceableZone::Awake() {
  if (!_collider) _collider = engine::Handle<engine::Collider>(GetComponent<engine::Collider>());
}

engine::Bounds PlaceableZone::Bounds() const {
  if (auto* collider = _collider.Get()) return collider->WorldBounds();
  return engine::Bounds(GetTransform().Position(), engine::Vector3::Zero());
}

void PlaceableZone::VisitFields(engine::FieldVisitor& v) { v.Field("_collider", _collider); }

}  // namespace GameModes::Test
