#pragma once
// Sets the scale factor of the root canvas on its object: a constant one (ConstantPixelSize), or one
// that follows the surface's size against a reference resolution (ScaleWithScreenSize), matching the
// width (match 0), the height (match 1) or a blend between them (taken on a logarithmic scale, so
// that a surface twice as wide and half as tall as the reference scales by 1 at match 0.5).

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumTraits<ScaleMode> {
  static EnumNames Names() { return {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}}; }
};

class CanvasScaler final : public Component {
 public:
  ScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  // ConstantPixelSize: the factor itself.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  // 0 match the width .. 1 match the height (kept in range).
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }

  // The factor for a surface of `pixels`; a reference or factor that is not above zero counts as 1
  // (logged once per scaler).
  float ScaleFor(Vector2 pixels) const;

  void VisitFields(FieldVisitor& v) override;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  float match_ = 0.0f;
  mutable bool warned_ = false;
};

}  // namespace engine
