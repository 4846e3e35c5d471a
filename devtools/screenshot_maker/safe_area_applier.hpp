#pragma once
// The screenshot tools' safe-area fitter: keeps a UI rectangle inside the part of the screen the
// device leaves free, with a weight per side, exactly as the framework's SafeArea does (it shares its
// weighting and comparison), so screens captured at the stores' sizes keep their notch margins. Runs
// each time its object is enabled and writes only the rectangle's anchors.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"

namespace Quelvar::ScreenshotMaker {

class SafeAreaApplier : public engine::Component {
 public:
  int ScreenWidth() const;
  int ScreenHeight() const;

  // Weighs the screen's safe area by the multipliers and applies it.
  void ApplySafeAreaWithKoefficients(engine::Rect safeArea);
  // Sets the anchors to `area` (screen pixels) unless it is the area applied last; nothing on a
  // screen without a size.
  void ApplySafeArea(engine::Rect area);
  void ApplySafeArea(engine::Vector2 anchorMin, engine::Vector2 anchorMax);

  void VisitFields(engine::FieldVisitor& v) override;

  float m_leftNotSafeAreaMultiplier = 1;
  float m_rightNotSafeAreaMultiplier = 1;
  float m_topNotSafeAreaMultiplier = 1;
  float m_bottomNotSafeAreaMultiplier = 1;
  std::optional<engine::Rect> m_lastAppliedSafeArea;

 protected:
  void OnEnable() override;
};

}  // namespace Quelvar::ScreenshotMaker
