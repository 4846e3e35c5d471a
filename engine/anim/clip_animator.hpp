#pragma once
// The clip-animation component: named clips that animate objects under its own object (positions,
// scales, rotations, colours, alpha, active flags) and call event handlers at times in them. One clip
// plays at a time; clips can be queued to follow it. Time is the scaled frame time, advanced in
// Update; a clip started in a frame shows its first pose (and fires its events at time 0) in that
// frame's update. Owned by its object.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_state.hpp"
#include "engine/core/component.hpp"

namespace engine {

class ClipAnimator : public Component {
 public:
  // ---- clips ----
  void AddClip(std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  int ClipCount() const { return static_cast<int>(states_.size()); }
  // The clip that Play() plays (the default clip until another one is played).
  std::shared_ptr<AnimationClip> CurrentClip() const { return current_; }
  void SetCurrentClip(std::shared_ptr<AnimationClip> clip);
  bool PlayAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool on) { playAutomatically_ = on; }

  // ---- playing ----
  // Stops whatever plays (the queue too) and plays the clip from its start. False (with a warning)
  // for an unknown clip.
  bool Play();
  bool Play(std::string_view name);
  // Plays the clip after every clip playing or queued before it has finished; at once when nothing
  // plays. A looping clip never finishes, so clips queued behind it wait until Stop.
  bool PlayQueued(std::string_view name);
  // Stops every clip and empties the queue; times go back to 0. The pose stays as it is.
  void Stop();
  void Stop(std::string_view name);
  // A clip plays, or waits in the queue.
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Seconds; 0 for an unknown clip.
  float ClipLength(std::string_view name) const;

  // ---- states ----
  // One per clip, in the order the clips were added.
  std::vector<ClipState*> States() const;
  ClipState* GetState(std::string_view name) const;
  // Applies the pose of every state of weight above 0 at its time (later states over earlier ones),
  // even while the component is disabled.
  void Sample();

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  ClipState* FindState(std::string_view name) const;
  void Begin(ClipState& state);
  void Advance(ClipState& state, double dt);
  // Fires the events with time in the current pass up to `upTo`; false when a handler stopped this
  // play (or destroyed the animator).
  bool FireEvents(ClipState& state, double upTo);
  void Apply(ClipState& state);
  void Bind(ClipState& state);
  void PlayNextQueued();
  void SyncStates();

  std::shared_ptr<AnimationClip> clip_;                // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips_;  // every clip (the default one included)
  bool playAutomatically_ = false;

  std::shared_ptr<AnimationClip> current_;
  std::vector<std::unique_ptr<ClipState>> states_;
  std::deque<std::string> queue_;
  unsigned nextPlayId_ = 1;
};

}  // namespace engine
