#pragma once
// The play state of one clip of a ClipAnimator: its time, speed and weight, and whether it plays.
// Owned by the animator; pointers stay valid as long as the animator lives.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {

class ClipAnimator;

class ClipState {
 public:
  explicit ClipState(std::shared_ptr<AnimationClip> clip) : clip_(std::move(clip)) {}

  const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
  std::string Name() const { return clip_ ? clip_->Name() : std::string(); }
  float Length() const { return clip_ ? clip_->Length() : 0.0f; }
  ClipWrapMode WrapMode() const { return clip_ ? clip_->WrapMode() : ClipWrapMode::Once; }

  // Seconds into the clip.
  float Time() const { return static_cast<float>(time_); }
  void SetTime(float seconds) { time_ = seconds < 0.0f ? 0.0f : seconds; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // A state of weight above 0 is applied when the pose is sampled; a playing state has weight 1.
  float Weight() const { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  // True while the clip plays.
  bool Enabled() const { return enabled_; }

 private:
  friend class ClipAnimator;
  struct Binding {
    Handle<Object> target;
    const void* property = nullptr;  // AnimPropertyRegistry::Property
    const KeyframeCurve* curve = nullptr;
  };

  std::shared_ptr<AnimationClip> clip_;
  double time_ = 0.0;  // double: frame times add up without drifting past event times
  float speed_ = 1.0f;
  float weight_ = 0.0f;
  bool enabled_ = false;
  // Events at or after this time (exclusive, unless `passStart_`) fire as the time passes them.
  double eventFrom_ = 0.0;
  bool passStart_ = true;
  int startedFrame_ = -1;
  unsigned playId_ = 0;
  bool bound_ = false;
  std::vector<Binding> bindings_;
};

}  // namespace engine
