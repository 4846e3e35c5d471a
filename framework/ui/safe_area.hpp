#pragma once
// Keeps a UI rectangle inside the part of the screen the device leaves free (away from notches and
// rounded corners), with a weight per side: 1 applies that side's whole inset, 0 none. Runs each time
// its object is enabled and writes only the rectangle's anchors. The weighting and the comparison
// with the last applied area are static, so other fitters share them.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"

namespace Quelvar::Core::Ui {

class SafeArea : public engine::Component {
 public:
  struct Multipliers {
    float left = 1, right = 1, top = 1, bottom = 1;
  };

  int ScreenWidth() const;
  int ScreenHeight() const;

  // Weighs the screen's safe area by the multipliers and applies it.
  void ApplySafeAreaWithCoefficients(engine::Rect safeArea);
  // Sets the anchors to `area` (screen pixels) unless it is the area applied last.
  void ApplySafeArea(engine::Rect area);
  void ApplySafeArea(engine::Vector2 anchorMin, engine::Vector2 anchorMax);

  // The safe area with each side's inset weighed, on a screen of `width` x `height` pixels.
  static engine::Rect WeightedArea(engine::Rect safeArea, float width, float height, const Multipliers& m);
  // All four values equal by the engine's approximate float equality.
  static bool SameArea(const engine::Rect& a, const engine::Rect& b);

  void VisitFields(engine::FieldVisitor& v) override;

  float m_leftNotSafeAreaMultiplier = 1;
  float m_rightNotSafeAreaMultiplier = 1;
  float m_topNotSafeAreaMultiplier = 1;
  float m_bottomNotSafeAreaMultiplier = 1;
  std::optional<engine::Rect> m_lastAppliedSafeArea;

 protected:
  void OnEnable() override;
};

}  // namespace Quelvar::Core::Ui
