#pragma once
// A spinning decoration: turns its transform about z at a steady speed (degrees per second of game
// time); x and y stay.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace Utilites {

class Rotation : public engine::Component {
 public:
  void VisitFields(engine::FieldVisitor& v) override { v.Field("_speed", _speed); }

  float _speed = 45.0f;

 protected:
  void Update() override;
};

}  // namespace Utilites
