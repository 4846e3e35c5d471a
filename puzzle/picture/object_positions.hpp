#pragma once
// Sets of start positions for pictures laid out by part count; no picture uses it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/picture/sliced_sequence_conditions.hpp"

namespace GameModes::Sliced::Core {

struct AvailablePositions {
  std::vector<engine::Handle<engine::Transform>> Positions;
  void VisitFields(engine::FieldVisitor& v) { v.Field("Positions", Positions); }
};

class ObjectPositions : public engine::Component {
 public:
  // The world positions of the first set of exactly `count` positions. With fewer sets than `count`
  // the warning "Too many parts count" and nothing.
  std::vector<engine::Vector3> GetStartPositions(int count) const;
  // The sets for each stage's part count, one after the other.
  std::vector<engine::Vector3> GetStartPositions(const std::vector<std::shared_ptr<SlicedSequenceConditions>>& sequence) const;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("_availablePositions", _availablePositions); }

  std::vector<AvailablePositions> _availablePositions;
};

}  // namespace GameModes::Sliced::Core
