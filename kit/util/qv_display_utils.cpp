/*
 * Reads a UI box's rectangle in screen pixels, converts pixels to density-independent points, and
 * logs the current screen's measures. Both the conversion and the log go through Scale, which asks
 * the engine for the dpi on each call, so no stale value is kept.
 */
#include "kit/util/qv_display_utils.hpp"

#include <fmt/format.h>

#include "engine/core/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

namespace {
constexpr float kPointsDpi = 160.0f;

// Pixels per point: 480 dpi gives 3, so 1080 pixels become 360 points. The fallback of 1 also
// keeps ConvertPxToPoints from dividing by zero.
float Scale() {
  float dpi = engine::Screen::Dpi();
  return dpi > 0.0f ? dpi / kPointsDpi : 1.0f;
}
}  // namespace

void QVDisplayUtils::GetScreenRectPx(const engine::RectTransform* box, engine::Vector2& position, engine::Vector2& size) {
  // Both outputs are written here too, so a caller's earlier values do not survive.
  if (!box) {
    position = {};
    size = {};
    return;
  }
  engine::Rect r = box->ScreenRect();
  position = {r.x, r.y};
  size = {r.width, r.height};
}

engine::Vector2 QVDisplayUtils::ConvertPxToPoints(float x, float y) {
  float scale = Scale();
  return engine::Vector2(x / scale, y / scale);
}

void QVDisplayUtils::LogCurrentResolutionInfo() {
  auto points = ConvertPxToPoints(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  auto safe = engine::Screen::SafeArea();
  YorvoKitDebug::Log(fmt::format("[QVDisplayUtils] screen {0}x{1} px, {2}x{3} pt, dpi {4}, safe area {5},{6} {7}x{8}",
                                 engine::Screen::Width(), engine::Screen::Height(), points.x, points.y,
                                 engine::Screen::Dpi(), safe.x, safe.y, safe.width, safe.height));
}

}  // namespace YorvoKitInternal
