/*
 * Plays a scale pulse on the component's own object. Shake records the scale it finds in
 * _cachedScale and starts the growth; the completion callback sets it back to -1, the mark by
 * which StopShake tells whether there is a scale to restore.
 */
#include "shell/dialogs/button_shake.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tweens.hpp"

void ButtonShake::Shake(bool instantShake) {
  engine::Transform& t = GetTransform();
  engine::Tweens::Rewind(&GetGameObject(), true);
  // Read after the rewind and before the drop to _startScale, because it picks the target: 1 grows
  // to _endScale (1.1 by default), while 1.05 grows back to 1.05.
  _cachedScale = t.LocalScale().x;
  // A star at rest (scale 1) pulses to the pulse size; one caught mid-pulse grows back to where it was.
  const float target = _cachedScale == 1.0f ? _endScale : _cachedScale;
  t.SetLocalScale({_startScale, _startScale, _startScale});
  _shakeTween = engine::Tweens::Scale(t, target, _upScaleLength);
  if (!_animationCurve.Keys().empty()) _shakeTween.SetEase(_animationCurve);
  const bool shrink = _returnToBaseSize || instantShake;
  _shakeTween.OnComplete([this, shrink] {
    _shakeTween = engine::Tween();
    _cachedScale = -1.0f;
    // This tween is not stored in _shakeTween, so the kill in StopShake reaches the growth only.
    if (shrink) engine::Tweens::Scale(GetTransform(), _startScale, _downScaleLength);
  });
}

void ButtonShake::StopShake() {
  if (_cachedScale != -1.0f) GetTransform().SetLocalScale({_cachedScale, _cachedScale, _cachedScale});
  _shakeTween.Kill(false);
  _shakeTween = engine::Tween();
}

void ButtonShake::VisitFields(engine::FieldVisitor& v) {
  v.Field("_animationCurve", _animationCurve);
  v.Field("_startScale", _startScale);
  v.Field("_endScale", _endScale);
  v.Field("_returnToBaseSize", _returnToBaseSize);
  v.Field("_upScaleLength", _upScaleLength);
  v.Field("_downScaleLength", _downScaleLength);
}
