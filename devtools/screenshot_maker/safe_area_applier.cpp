/*
 * Turns a safe area in screen pixels into anchors that are fractions of the screen. Enabling
 * passes the screen's area through the per-side multipliers; the rectangle overload then skips an
 * area equal to the last one and divides by the screen size, and the vector overload writes the
 * anchors. The last area is remembered in pixels, not as anchors.
 */
#include "devtools/screenshot_maker/safe_area_applier.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/safe_area.hpp"

namespace Quelvar::ScreenshotMaker {

using Quelvar::Core::Ui::SafeArea;

void SafeAreaApplier::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_leftNotSafeAreaMultiplier", m_leftNotSafeAreaMultiplier);
  v.Field("m_rightNotSafeAreaMultiplier", m_rightNotSafeAreaMultiplier);
  v.Field("m_topNotSafeAreaMultiplier", m_topNotSafeAreaMultiplier);
  v.Field("m_bottomNotSafeAreaMultiplier", m_bottomNotSafeAreaMultiplier);
}

int SafeAreaApplier::ScreenWidth() const { return GetWorld().ScreenData().width; }
int SafeAreaApplier::ScreenHeight() const { return GetWorld().ScreenData().height; }

void SafeAreaApplier::OnEnable() { ApplySafeAreaWithKoefficients(GetWorld().ScreenData().safeArea); }

void SafeAreaApplier::ApplySafeAreaWithKoefficients(engine::Rect safeArea) {
  const SafeArea::Multipliers m{m_leftNotSafeAreaMultiplier, m_rightNotSafeAreaMultiplier, m_topNotSafeAreaMultiplier,
                                m_bottomNotSafeAreaMultiplier};
  ApplySafeArea(SafeArea::WeightedArea(safeArea, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()), m));
}

void SafeAreaApplier::ApplySafeArea(engine::Rect area) {
  const float w = static_cast<float>(ScreenWidth());
  const float h = static_cast<float>(ScreenHeight());
  // Both sizes are divisors below.
  if (w <= 0 || h <= 0) return;
  // Until something has been applied, the whole screen counts as the last area, so a full-screen
  // area on the first run leaves the existing anchors untouched.
  const engine::Rect last = m_lastAppliedSafeArea.value_or(engine::Rect(0, 0, w, h));
  if (SafeArea::SameArea(area, last)) return;
  // For example, area (0, 100, 1000, 1800) on a 1000 by 2000 screen gives anchors (0, 0.05) to (1,
  // 0.95).
  ApplySafeArea(engine::Vector2{area.x / w, area.y / h}, engine::Vector2{(area.x + area.width) / w, (area.y + area.height) / h});
  m_lastAppliedSafeArea = area;
}

void SafeAreaApplier::ApplySafeArea(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
}

}  // namespace Quelvar::ScreenshotMaker
