/*
 * Animates a pointing hand with one routine, Loop, which presses at the first transform, glides to
 * the second, lifts and starts again. Play and Disable start and end it from outside, while Update
 * interrupts it on the first touch: a press stops the routine and lifts the hand, and the release
 * starts a new one with another delay. Running routines are stopped before each start, so a single
 * loop drives the hand at a time. _isCompleted mutes the touch handling after Disable, and
 * _nextTurn ties a release to a press seen since the last Play.
 */
#include "puzzle/tutorial/tutorial_stage.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "framework/ui/ui_tweener_component.hpp"
#include "framework/util/transform_extensions.hpp"

namespace GameModes::Sliced::Tutorial {

void TutorialStage::VisitFields(engine::FieldVisitor& v) {
  v.Field("_canvas", _canvas);
  v.Field("_animator", _animator);
  v.Field("_timeBeforeAnimation", _timeBeforeAnimation);
  v.Field("_objectToMove", _objectToMove);
  v.Field("_waitTime", _waitTime);
  v.Field("_moveTime", _moveTime);
  v.Field("_timeBetweenAnimations", _timeBetweenAnimations);
  v.Field("_delayAfterClick", _delayAfterClick);
}

void TutorialStage::Awake() {
  if (auto* hand = _objectToMove.Get()) hand->GetGameObject().SetActive(false);
}

void TutorialStage::Play(engine::Transform* startTransform, engine::Transform* secondTransform) {
  // Play may come while a finger is still down; its release then finds true here and does not
  // restart the loop with the click delay.
  _nextTurn = true;
  _tween.Kill(false);
  StopAllRoutines();
  _startTransform = engine::Handle<engine::Transform>(startTransform);
  _secondTransform = engine::Handle<engine::Transform>(secondTransform);
  StartRoutine(Loop(_timeBeforeAnimation));
  _isCompleted = false;
}

void TutorialStage::Disable() {
  _tween.Kill(false);
  StopAllRoutines();
  PlayState(Stop);
  _isCompleted = true;
}

void TutorialStage::Update() {
  if (_isCompleted || engine::Input::TouchCount() == 0) return;
  const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
  if (phase == engine::TouchPhase::Began) {
    _nextTurn = false;
    Hide();
  } else if ((phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) && !_nextTurn) {
    Show();
  }
}

void TutorialStage::Hide() {
  StopAllRoutines();
  PlayState(Stop);
}

void TutorialStage::Show() {
  StopAllRoutines();
  StartRoutine(Loop(_delayAfterClick));
}

engine::Vector3 TutorialStage::GetPositionOnScreen(const engine::Transform& transform) const {
  const engine::GameObject* canvas = _canvas.Get();
  if (!canvas) return {};
  return Quelvar::Core::Extensions::TransformExtensions::GetPositionOnScreen(transform, *canvas);
}

void TutorialStage::PlayState(int state) {
  auto* animator = _animator.Get();
  // A hand already lifted is not lifted again (its fade would start from the pressed look).
  if (!animator || (state == Stop && _lastState != Press)) return;
  _lastState = state;
  // Both states animate the same properties of the hand: the state left behind must not fight the
  // new one.
  animator->Stop();
  animator->PlayByType(state == Press ? Quelvar::Core::Ui::AnimType::Pressed : Quelvar::Core::Ui::AnimType::Normal);
}

engine::Routine TutorialStage::Loop(float delay) {
  for (;;) {
    // Only the first turn can have this delay; later turns are spaced by _timeBetweenAnimations.
    if (delay != 0.0f) co_await engine::WaitForSeconds(delay);
    delay = 0.0f;
    // Both ends are asked for at every step: the picture (and with it the marker or the part) may
    // have gone while the hand waited.
    engine::RectTransform* hand = _objectToMove.Get();
    engine::Transform* start = _startTransform.Get();
    if (!hand || !start || !_secondTransform.Get()) co_return;
    const engine::Vector3 from = GetPositionOnScreen(*start);
    hand->SetAnchoredPosition({from.x, from.y});
    hand->GetGameObject().SetActive(true);
    PlayState(Press);
    for (int frame = 0; frame < 30; ++frame) co_await engine::WaitForEndOfFrame();

    // Looked up again because the objects may have been destroyed during the 30 frames; the hand
    // is already pressed by now, so leaving must lift it.
    hand = _objectToMove.Get();
    engine::Transform* second = _secondTransform.Get();
    if (!hand || !_startTransform.Get() || !second) {
      PlayState(Stop);
      co_return;
    }
    const engine::Vector3 to = GetPositionOnScreen(*second);
    // The move runs on while the loop waits. With the default values the hand lifts at about 0.5
    // s, halfway through the 1 s move, and the next turn starts at about 1.25 s, after the move
    // has ended. A _moveTime longer than both waits together would let the tween pull against the
    // next turn's start position.
    _tween = engine::UiTweens::AnchorPosTo(*hand, {to.x, to.y}, _moveTime);
    float elapsed = 0.0f;
    while (elapsed < _waitTime) {
      co_await engine::WaitForNextFrame();
      elapsed += engine::Time::DeltaTime();
    }
    PlayState(Stop);
    if (!_startTransform.Get() || !_secondTransform.Get()) co_return;
    co_await engine::WaitForSeconds(_timeBetweenAnimations);
  }
}

}  // namespace GameModes::Sliced::Tutorial
