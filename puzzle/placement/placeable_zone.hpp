#pragma once
// A drop zone of additional-points parts: the world box of its collider. When the zone wakes without a
// collider set, it takes the one on its own object. Zones are scene objects of the picture; keep them
// on the physics layer that ignores ray casts, so the pick ray passes through them to the parts.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/physics/collider.hpp"

namespace GameModes::Test {

class PlaceableZone : public engine::Component {
 public:
  // The collider's world box; an empty box at the zone's position without a collider.
  engine::Bounds Bounds() const;
  bool HasCollider() const { return static_cast<bool>(_collider); }

  // Serialised: "_collider".
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::Collider> _collider;

 protected:
  void Awake() override;
};

}  // namespace GameModes::Test
