/*
 * Puts the native in-play ad over a box of the game's UI. TryShow and Show both end in ShowOnBox,
 * which measures the box in screen pixels, converts its centre and size to points, rounds them and
 * hands them to the bridge. Nothing is stored here; availability is asked anew each time.
 */
#include "kit/prefabs/in_play_service.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/math/vector2.hpp"
#include "kit/managers/qv_bridge_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/util/qv_display_utils.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

InPlayService& InPlayService::Instance() {
  static InPlayService instance;
  return instance;
}

bool InPlayService::IsInPlay() const { return !RemoteConfigManager::Instance().Config()->ads_settings.inplay_id.empty(); }

// Without an id the native side is not asked at all.
bool InPlayService::IsAvailable() const {
  if (!IsInPlay()) return false;
  return QVBridgeManager::Instance().IsInPlayAvailable();
}

bool InPlayService::TryShow(engine::RectTransform* box, engine::Image*, engine::Canvas*) { return ShowOnBox(box); }
bool InPlayService::Show(engine::RectTransform* box, engine::Image*, engine::Canvas*) { return ShowOnBox(box); }

void InPlayService::Hide(engine::RectTransform*) { QVBridgeManager::Instance().HideInPlay(); }

int InPlayService::RoundHalfToEven(float value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2, the even
  // neighbour. Working from the floor keeps this right for negative positions too.
  double rounded = fraction > 0.5 ? floor + 1 : fraction < 0.5 ? floor : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
  return static_cast<int>(rounded);
}

bool InPlayService::ShowOnBox(engine::RectTransform* box) {
  if (!IsAvailable()) {
    YorvoKitDebug::LogWarning("[InPlayService][ShowInPlay] InPlay not available.");
    return false;
  }
  if (box == nullptr) {
    QVUtils::HandleError("[InPlayService][RuntimeShow] inPlayBox is null.");
    return false;
  }
  engine::Vector2 position;
  engine::Vector2 size;
  QVDisplayUtils::GetScreenRectPx(box, position, size);
  // The native side gets the centre, not the corner: a box at x 100 that is 300 px wide gives 250.
  const engine::Vector2 centre(position.x + size.x * 0.5f, position.y + size.y * 0.5f);
  const engine::Vector2 centrePoints = QVDisplayUtils::ConvertPxToPoints(centre.x, centre.y);
  const engine::Vector2 sizePoints = QVDisplayUtils::ConvertPxToPoints(size.x, size.y);
  QVDisplayUtils::LogCurrentResolutionInfo();
  const int x = RoundHalfToEven(centrePoints.x);
  const int y = RoundHalfToEven(centrePoints.y);
  const int width = RoundHalfToEven(sizePoints.x);
  const int height = RoundHalfToEven(sizePoints.y);
  YorvoKitDebug::Log("[InPlayService] ShowInPlay called with: " +
                     fmt::format("posX={0}, posY={1}, width={2}, height={3}", x, y, width, height));
  return QVBridgeManager::Instance().ShowInPlay(x, y, width, height);
}

}  // namespace YorvoKitInternal
