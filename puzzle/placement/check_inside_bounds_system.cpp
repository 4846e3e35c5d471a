/*
 * Tests a dropped part's box against its zones in two passes. The first looks for a zone that
 * contains the box and keeps the part where it is; the second runs only if none does, and looks
 * for the nearest point on the zones' inset edges. The box is measured again on each call, so a
 * moved part is judged by its current place.
 */
#include "puzzle/placement/check_inside_bounds_system.hpp"

#include <cmath>
#include <functional>

#include "engine/core/transform.hpp"
#include "puzzle/util/list_extensions.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/placement/placeable_zone.hpp"

namespace GameModes::Sliced::Core {

using engine::Vector3;

CheckInsideBoundsSystem::CheckInsideBoundsSystem(engine::Handle<ItemView> itemView,
                                                 std::shared_ptr<const ZoneList> zones, float configDistanceToPlace)
    : _zones(std::move(zones)), _itemView(std::move(itemView)), _configDistanceToPlace(configDistanceToPlace) {}

std::pair<Vector3, float> CheckInsideBoundsSystem::GetMinPairByDistance(const std::vector<std::pair<Vector3, float>>& pairs) {
  std::function<float(const std::pair<Vector3, float>&)> byDistance = [](const auto& p) { return p.second; };
  return Tools::ListExtensions::MinBy(pairs, byDistance);
}

// Projects the point onto the line and clamps the result to the segment. From (0,0) to (4,0), the
// point (6,3) projects to 6, is clamped to 4 and gives (4,0). A segment of almost no length gets a
// zero direction and so yields its start.
Vector3 CheckInsideBoundsSystem::NearestPointOnFiniteLine(Vector3 start, Vector3 end, Vector3 point) {
  Vector3 along = end - start;
  float length = along.Magnitude();
  Vector3 direction = length > 1e-5f ? along / length : Vector3::Zero();
  float t = Vector3::Dot(point - start, direction);
  t = t < 0.0f ? 0.0f : (t > length ? length : t);
  return {start.x + direction.x * t, start.y + direction.y * t, 0.0f};
}

bool CheckInsideBoundsSystem::IsEnoughToCompletePart(std::optional<Vector3>& closestPosition) {
  closestPosition.reset();
  ItemView* view = _itemView.Get();
  if (!view || !_zones) return false;
  engine::SpriteRenderer* renderer = view->SpriteRenderer();
  // Without a renderer the part counts as a box of no size at its position, so the insets below
  // are zero.
  _transformBounds = renderer ? renderer->GetBounds() : engine::Bounds(view->GetTransform().Position(), Vector3::Zero());

  // All zones are tried for containment before any edge, so a part already inside one zone is not
  // pulled to the edge of another.
  for (const auto& handle : *_zones) {
    const Test::PlaceableZone* zone = handle.Get();
    if (zone && Tools::TransformExtensions::ContainBounds(zone->Bounds(), _transformBounds)) {
      closestPosition = view->GetTransform().Position();
      return true;
    }
  }

  const Vector3 centre{_transformBounds.center.x, _transformBounds.center.y, 0.0f};
  const Vector3 half = _transformBounds.extents;
  // The nearest candidate so far, if any. A candidate at distance 0 is a real one: only a strictly
  // nearer candidate of a later zone replaces it.
  std::optional<float> best;
  for (const auto& handle : *_zones) {
    const Test::PlaceableZone* zone = handle.Get();
    if (!zone) continue;
    engine::Bounds bounds = zone->Bounds();
    // Half the part's size comes off each side. A zone from x 0 to 10 and a half width of 1 leave
    // 1 to 9; a part centred at x 11, level with the zone, is offered x 9 at distance 2.
    float left = bounds.Min().x + half.x;
    float right = bounds.Max().x - half.x;
    float bottom = bounds.Min().y + half.y;
    float top = bounds.Max().y - half.y;
    auto candidate = [&](Vector3 a, Vector3 b) {
      Vector3 p = NearestPointOnFiniteLine(a, b, centre);
      return std::make_pair(p, std::hypot(p.x - _transformBounds.center.x, p.y - _transformBounds.center.y));
    };
    std::vector<std::pair<Vector3, float>> edges{
        candidate({left, bottom, 0}, {left, top, 0}),    // left edge
        candidate({left, top, 0}, {right, top, 0}),      // top edge
        candidate({right, bottom, 0}, {right, top, 0}),  // right edge
        candidate({left, bottom, 0}, {right, bottom, 0}),  // bottom edge
    };
    auto [point, distance] = GetMinPairByDistance(edges);
    // A distance equal to the reach is still accepted here.
    if (distance > _configDistanceToPlace) continue;
    if (!best || distance < *best) {
      closestPosition = Vector3{point.x, point.y, 0.0f};
      best = distance;
    }
  }
  return closestPosition.has_value();
}

}  // namespace GameModes::Sliced::Core
