/*
 * Drives haptic ticks from routines and single impacts from direct calls. The completion ticks are
 * a routine that ends by itself, while the selection loop runs until it is stopped through its
 * stored handle. RegisterAnimationEvents ties the selection and impact methods to the event names
 * that clips use.
 */
#include "puzzle/animation/vibration_animator.hpp"

#include <string>

#include "engine/anim/anim_event_registry.hpp"
#include "engine/core/log.hpp"
#include "shell/haptics/vibro_manager.hpp"

namespace Game::Animation {

void VibrationAnimator::VisitFields(engine::FieldVisitor& v) {
  v.Field("isMuteVibrationAnimation", isMuteVibrationAnimation);
  v.Field("stepMillisecondsSelectionAnimation", stepMillisecondsSelectionAnimation);
}

void VibrationAnimator::PlayVibrationComplete(float waitDelaySecond) {
  StartRoutine(Complete(static_cast<int>(waitDelaySecond * 1000.0f)));
}

// The wait comes before the tick, so nothing is felt at time 0. The count rounds up: 600 gives six
// ticks, 250 gives three (250, 150, 50), and zero or less gives none.
engine::Routine VibrationAnimator::Complete(int totalMilliseconds) {
  // A fixed step of 100 ms, whatever the selection loop's period.
  while (totalMilliseconds > 0) {
    co_await engine::WaitForSeconds(0.1f);
    Quivra::VibroManager::Selection();
    totalMilliseconds -= 100;
  }
}

void VibrationAnimator::VibrationStartSelection() {
  if (isMuteVibrationAnimation) return;
  // The old loop must be stopped before the handle is overwritten, or nothing could stop it
  // afterwards.
  VibrationEndSelection();
  _coroutineSelectionAnimation = StartRoutine(SelectionLoop());
}

engine::Routine VibrationAnimator::SelectionLoop() {
  while (true) {
    Quivra::VibroManager::Selection();
    // The loop ticks first and waits after, and it reads the period anew each time, so a changed
    // value counts from the next wait.
    co_await engine::WaitForSeconds(static_cast<float>(stepMillisecondsSelectionAnimation) / 1000.0f);
  }
}

void VibrationAnimator::VibrationEndSelection() {
  if (isMuteVibrationAnimation) return;
  // The check lets an end event arrive without a start before it.
  if (_coroutineSelectionAnimation.IsRunning()) StopRoutine(_coroutineSelectionAnimation);
  _coroutineSelectionAnimation = {};
}

void VibrationAnimator::VibrationAnimation(Quivra::ImpactFeedback impactFeedback) {
  if (isMuteVibrationAnimation) return;
  Quivra::VibroManager::Impact(impactFeedback);
}

void VibrationAnimator::RegisterAnimationEvents() {
  engine::AnimEventRegistry::Register<VibrationAnimator>("VibrationStartSelection",
                                                         &VibrationAnimator::VibrationStartSelection);
  engine::AnimEventRegistry::Register<VibrationAnimator>("VibrationEndSelection", &VibrationAnimator::VibrationEndSelection);
  // This event needs a wrapper because its number has to be checked before the cast. Rigid is the
  // upper bound, so a kind added after it in the enum would be refused until the bound is moved.
  engine::AnimEventRegistry::Register<VibrationAnimator>(
      "VibrationAnimation", [](VibrationAnimator& animator, const engine::AnimationEvent& event) {
        // A clip names the kind by its number; a number that is no kind is refused.
        if (event.intParameter < 0 || event.intParameter > static_cast<int>(Quivra::ImpactFeedback::Rigid)) {
          engine::Log::Warning("VibrationAnimation: " + std::to_string(event.intParameter) + " is no impact kind; ignored");
          return;
        }
        animator.VibrationAnimation(static_cast<Quivra::ImpactFeedback>(event.intParameter));
      });
}

}  // namespace Game::Animation
