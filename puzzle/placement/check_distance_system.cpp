/*
 * Measures how far a part's transform is from a point and compares that with the reach; both tests
 * rest on GetDistanceToPosition, which reads the transform anew on each call.
 */
#include "puzzle/placement/check_distance_system.hpp"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "puzzle/util/list_extensions.hpp"

namespace GameModes::Sliced::Core {

CheckDistanceSystem::CheckDistanceSystem(engine::Transform& transform, engine::Vector3 endPosition,
                                         float distanceToPlace)
    : _endPosition(endPosition), _transform(&transform), _distanceToPlace(distanceToPlace) {}

float CheckDistanceSystem::GetDistanceToPosition(engine::Vector3 position) const {
  auto* transform = _transform.Get();
  // An infinite distance is below no reach, so a part whose transform is gone fails both tests.
  if (!transform) return INFINITY;
  engine::Vector3 p = transform->LocalPosition();
  // An offset of 3 in x and 4 in y gives 5, whatever the two z values are.
  return std::hypot(p.x - position.x, p.y - position.y);
}

bool CheckDistanceSystem::IsEnoughToCompletePart() const { return GetDistanceToCompletePart() < _distanceToPlace; }

bool CheckDistanceSystem::IsEnoughToCompletePart(std::optional<engine::Vector3>& position) const {
  // Cleared first, so a failed test leaves no old cell behind.
  position.reset();
  using Candidate = std::pair<engine::Vector3, float>;
  std::vector<Candidate> candidates;
  if (IsEnoughToCompletePart()) {
    candidates.emplace_back(_endPosition, GetDistanceToPosition(_endPosition));
    position = _endPosition;
  }
  if (candidates.empty()) return false;
  std::function<float(const Candidate&)> byDistance = [](const Candidate& c) { return c.second; };
  position = Tools::ListExtensions::MinBy(candidates, byDistance).first;
  return true;
}

}  // namespace GameModes::Sliced::Core
