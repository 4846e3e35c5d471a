/*
 * Looks up stored start positions by the size of a set and returns them as world positions, for
 * one part count or for a run of stages.
 */
#include "puzzle/picture/object_positions.hpp"

#include "engine/core/log.hpp"

namespace GameModes::Sliced::Core {

std::vector<engine::Vector3> ObjectPositions::GetStartPositions(int count) const {
  if (static_cast<int>(_availablePositions.size()) < count) {
    engine::Log::Warning("Too many parts count");
    return {};
  }
  for (const AvailablePositions& set : _availablePositions) {
    // The match is on size, not on index: a count of 4 takes the first set with four entries, even
    // if it stands last.
    if (static_cast<int>(set.Positions.size()) != count) continue;
    std::vector<engine::Vector3> out;
    for (const auto& t : set.Positions) {
      if (auto* transform = t.Get()) out.push_back(transform->Position());
    }
    return out;
  }
  return {};
}

std::vector<engine::Vector3> ObjectPositions::GetStartPositions(
    const std::vector<std::shared_ptr<SlicedSequenceConditions>>& sequence) const {
  std::vector<engine::Vector3> out;
  for (const auto& stage : sequence) {
    if (!stage) continue;
    // A stage without a matching set adds nothing, and the next stage's points follow directly.
    auto part = GetStartPositions(static_cast<int>(stage->Sequence.size()));
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace GameModes::Sliced::Core
