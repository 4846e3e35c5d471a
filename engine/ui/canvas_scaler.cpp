/*
 * Works out a canvas's scale factor from a surface size, falling back to 1 with a logged error
 * when its settings cannot be used.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 pixels) const {
  auto refuse = [&](const char* what) {
    if (!warned_) Log::Error("CanvasScaler on \"" + Name() + "\": " + what + "; scale factor 1 used");
    warned_ = true;
    return 1.0f;
  };
  if (mode_ == ScaleMode::ConstantPixelSize) {
    // Written as a negated test so that NaN is refused too.
    if (!(scaleFactor_ > 0.0f) || !std::isfinite(scaleFactor_)) return refuse("the scale factor is not above 0");
    return scaleFactor_;
  }
  if (!(referenceResolution_.x > 0.0f) || !(referenceResolution_.y > 0.0f))
    return refuse("the reference resolution is not above 0");
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return 1.0f;
  float match = std::isfinite(match_) ? std::clamp(match_, 0.0f, 1.0f) : 0.0f;
  float logWidth = std::log2(pixels.x / referenceResolution_.x);
  float logHeight = std::log2(pixels.y / referenceResolution_.y);
  // 1600 by 600 against 800 by 600 gives logs 1 and 0; at match 0.5 that is 2 to the power 0.5,
  // about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
  v.Field("uiScaleMode", mode_);
  v.Field("scaleFactor", scaleFactor_);
  v.Field("referenceResolution", referenceResolution_);
  v.Field("matchWidthOrHeight", match_);
}

}  // namespace engine
