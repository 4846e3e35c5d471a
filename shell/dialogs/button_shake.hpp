#pragma once
// The scale pulse of a rate-us star: a quick uniform growth from the start scale to the pulse's
// target, optionally shrinking back. A component of the star's object, driven by the dialog.

#include "engine/anim/keyframe_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

class ButtonShake : public engine::Component {
 public:
  // Rewinds the object's tweens and grows it from _startScale to the scale found now (or to
  // _endScale when that scale is exactly 1). Shrinks back afterwards only with _returnToBaseSize or
  // `instantShake`.
  void Shake(bool instantShake);
  // Puts the scale found at the pulse's start back (when a pulse runs) and kills the growth.
  void StopShake();

  void VisitFields(engine::FieldVisitor& v) override;

  engine::KeyframeCurve _animationCurve;
  float _startScale = 1.0f;
  float _endScale = 1.1f;
  bool _returnToBaseSize = false;
  float _upScaleLength = 0.4f;
  float _downScaleLength = 0.2f;
  engine::Tween _shakeTween;
  float _cachedScale = -1.0f;
};
