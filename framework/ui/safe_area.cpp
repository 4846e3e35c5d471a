/*
 * Fits a rectangle to the device's safe area by turning screen pixels into anchors. Enabling the
 * object reads the world's current safe area, weighs each side's inset, skips the write when the
 * result matches the area applied last, and otherwise divides by the screen size to get anchors
 * from 0 to 1.
 */
#include "framework/ui/safe_area.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Quelvar::Core::Ui {

void SafeArea::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_leftNotSafeAreaMultiplier", m_leftNotSafeAreaMultiplier);
  v.Field("m_rightNotSafeAreaMultiplier", m_rightNotSafeAreaMultiplier);
  v.Field("m_topNotSafeAreaMultiplier", m_topNotSafeAreaMultiplier);
  v.Field("m_bottomNotSafeAreaMultiplier", m_bottomNotSafeAreaMultiplier);
}

int SafeArea::ScreenWidth() const { return GetWorld().ScreenData().width; }
int SafeArea::ScreenHeight() const { return GetWorld().ScreenData().height; }

void SafeArea::OnEnable() { ApplySafeAreaWithCoefficients(GetWorld().ScreenData().safeArea); }

// Each inset is measured from its own screen edge before it is weighed. On a width of 1000 with
// safe.x 100 and safe.width 850, the insets are 100 and 50; multipliers of 0.5 and 1 give x 50 and
// width 1000 - (50 + 50) = 900.
engine::Rect SafeArea::WeightedArea(engine::Rect safe, float width, float height, const Multipliers& m) {
  const float left = safe.x * m.left;
  const float bottom = safe.y * m.bottom;
  const float right = (width - (safe.x + safe.width)) * m.right;
  const float top = (height - (safe.y + safe.height)) * m.top;
  return engine::Rect(left, bottom, width - (left + right), height - (bottom + top));
}

bool SafeArea::SameArea(const engine::Rect& a, const engine::Rect& b) {
  using engine::Mathf;
  return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.width, b.width) &&
         Mathf::Approximately(a.height, b.height);
}

void SafeArea::ApplySafeAreaWithCoefficients(engine::Rect safeArea) {
  const Multipliers m{m_leftNotSafeAreaMultiplier, m_rightNotSafeAreaMultiplier, m_topNotSafeAreaMultiplier,
                      m_bottomNotSafeAreaMultiplier};
  ApplySafeArea(WeightedArea(safeArea, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()), m));
}

void SafeArea::ApplySafeArea(engine::Rect area) {
  const float w = static_cast<float>(ScreenWidth());
  const float h = static_cast<float>(ScreenHeight());
  // A screen without a size (a host not yet up) has no area to fit to.
  if (w <= 0 || h <= 0) return;
  // Before the first apply the whole screen counts as the last area, so a screen without insets
  // leaves the anchors as they were set.
  const engine::Rect last = m_lastAppliedSafeArea.value_or(engine::Rect(0, 0, w, h));
  if (SameArea(area, last)) return;
  // Anchors are fractions of the screen: x 50 and width 900 on a width of 1000 become 0.05 and
  // 0.95.
  ApplySafeArea(engine::Vector2{area.x / w, area.y / h}, engine::Vector2{(area.x + area.width) / w, (area.y + area.height) / h});
  m_lastAppliedSafeArea = area;
}

void SafeArea::ApplySafeArea(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
}

}  // namespace Quelvar::Core::Ui
