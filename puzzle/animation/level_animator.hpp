#pragma once
// The picture's end-of-level sequence and idle animation, on the picture's root object: on victory
// it reports the level to analytics, swaps the playfield for the finished picture, ticks six times,
// pulses, and then plays the picture's clips (entry 0, then entry 1) or bobs it up and down for
// ever. Destroying the picture cancels what has not started and kills the bob.

#include <memory>
#include <string>

#include "engine/core/cancellation.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "engine/tween/sequence.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "puzzle/animation/sliced_object_animations.hpp"
#include "puzzle/animation/vibration_animator.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace Game::Animation {

class LevelAnimator : public engine::Component {
 public:
  void InitDefaultAnimation(std::shared_ptr<GameModes::Sliced::Core::SlicedObjectAnimations> slicedObjectAnimations);
  // The mask fades in over `time` (0 means 0.25 s).
  void PlayShowLevel(float time);
  // The end sequence; ends once the pulse is over and the clips (or the bob) have started.
  engine::Task<void> PlayEndLevel();
  // The clips, or the bob when there are none (a missing clip player counts as none).
  void Play();
  void PlayDefaultAnimation();

  void VisitFields(engine::FieldVisitor& v) override;

  // The idle bob.
  static constexpr engine::Vector3 _upOffsetPosition{0.0f, 0.2f, 0.0f};
  static constexpr float _timeUpOffset = 1.5f;
  static constexpr float _timeReturnOffset = 1.5f;

  bool _isPlayDefaultAnimation = true;
  bool _isPlayDefaultIdleAnimation = true;
  engine::Handle<Quelvar::Core::Ui::UiAnimationComponent> _animation;
  engine::Handle<GameModes::Sliced::Core::SlicedObjectRoot> _slicedObjectRoot;
  std::shared_ptr<GameModes::Sliced::Core::SlicedObjectAnimations> _slicedObjectAnimations;
  engine::Handle<VibrationAnimator> _vibrationAnimator;

  // The asset name of the level being played, which the completion report carries; set by whoever
  // plays the picture (the level controller).
  std::string ActiveLevelName;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BobFrom(engine::Vector3 position);
  int CountClips();

  engine::Sequence _sequence;
  std::unique_ptr<engine::CancellationTokenSource> _tokenSource;
};

}  // namespace Game::Animation
