#pragma once
// Turns animation moments of the picture into haptic patterns through the haptics switch (which
// applies the player's vibration setting): the six completion ticks, and the selection loop and
// impacts that the picture's clips call as animation events. Lives on the picture's root object.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "shell/haptics/impact_feedback.hpp"

namespace Game::Animation {

class VibrationAnimator : public engine::Component {
 public:
  // One selection tick every 100 ms for `waitDelaySecond` (0.6 s: six ticks at 100..600 ms). Runs
  // alongside; not muted by isMuteVibrationAnimation.
  void PlayVibrationComplete(float waitDelaySecond);
  // Unless muted: a selection tick every stepMillisecondsSelectionAnimation ms, for ever (a running
  // loop is stopped first, so there is never more than one).
  void VibrationStartSelection();
  // Unless muted: stops the loop.
  void VibrationEndSelection();
  // Unless muted: one impact of that kind.
  void VibrationAnimation(Quivra::ImpactFeedback impactFeedback);

  void VisitFields(engine::FieldVisitor& v) override;

  bool isMuteVibrationAnimation = false;
  int stepMillisecondsSelectionAnimation = 100;

  // The handlers the clips' animation events call ("VibrationStartSelection",
  // "VibrationEndSelection", "VibrationAnimation" with the impact kind as the integer parameter).
  static void RegisterAnimationEvents();

 private:
  engine::Routine Complete(int totalMilliseconds);
  engine::Routine SelectionLoop();

  engine::RoutineHandle _coroutineSelectionAnimation;
};

}  // namespace Game::Animation
