#pragma once
// The settings and controls that Tween and Sequence handles share. A handle is a cheap shared
// reference to a running tween; a default-made handle refers to nothing, and every call on it (or on
// a handle whose tween has ended) does nothing. Setters return the handle, so they chain:
//   Tweens::Move(t, to, 0.25f).SetEase(Ease::OutBack).OnComplete(done);

#include <memory>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/tween/tween_node.hpp"

namespace engine {

template <class Self>
class TweenControls {
 public:
  // ---- settings ----
  Self& SetEase(Ease ease) {
    if (node_) {
      node_->ease = ease;
      node_->curve.reset();
    }
    return self();
  }
  // Eases by a curve evaluated at the progress (0..1 of each loop); its keys normally run from
  // (0, 0) to (1, 1).
  Self& SetEase(const KeyframeCurve& curve) {
    if (node_) node_->curve = std::make_shared<const KeyframeCurve>(curve);
    return self();
  }
  // Seconds before the tween starts (once, not before each loop).
  Self& SetDelay(float seconds) {
    if (node_) node_->delay = seconds > 0.0f ? seconds : 0.0;
    return self();
  }
  // How many runs (1: once; -1: endless) and how each repeats.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    if (node_) {
      node_->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
      node_->loopType = type;
    }
    return self();
  }
  // Runs on real time, so it goes on while the game's time scale is 0.
  Self& SetIgnoreTimeScale(bool ignore = true) {
    if (node_) node_->ignoreTimeScale = ignore;
    return self();
  }
  // The object or component whose death kills the tween silently, and that Tweens::Kill finds it by.
  Self& SetTarget(Object* target) {
    if (node_) node_->SetTarget(target);
    return self();
  }
  // Runs when the tween reaches its end (or is killed with completion), before the kill callback.
  Self& OnComplete(TweenCallback callback) {
    if (node_ && node_->state == detail::TweenNode::State::Alive) node_->onComplete = std::move(callback);
    return self();
  }
  // Runs when the tween ends in any way but the death of its target.
  Self& OnKill(TweenCallback callback) {
    if (node_ && node_->state == detail::TweenNode::State::Alive) node_->onKill = std::move(callback);
    return self();
  }

  // ---- state ----
  bool Valid() const { return node_ != nullptr; }
  // Not yet ended (completed or killed).
  bool IsActive() const { return node_ && node_->IsActive(); }
  // Active and not paused (a rewound tween is paused).
  bool IsPlaying() const { return node_ && node_->IsPlaying(); }
  // Seconds of one run, or of all runs with the delay (infinite when endless).
  float Duration(bool includeLoops = true) const {
    if (!node_) return 0.0f;
    return static_cast<float>(includeLoops ? node_->Span() : node_->duration);
  }

  // ---- controls ----
  // Ends the tween; with `complete` it first jumps to its final values and runs its completion.
  void Kill(bool complete = false) {
    if (node_) node_->Kill(complete);
  }
  // Back to the start values and paused; with includeDelay its delay runs again when played.
  void Rewind(bool includeDelay = true) {
    if (node_) node_->Rewind(includeDelay);
  }
  void Pause() {
    if (node_ && node_->IsActive() && !node_->parent) node_->paused = true;
  }
  void Play() {
    if (node_ && node_->IsActive() && !node_->parent) node_->paused = false;
  }

  const std::shared_ptr<detail::TweenNode>& Node() const { return node_; }
  bool operator==(const TweenControls& o) const { return node_ == o.node_; }

 protected:
  TweenControls() = default;
  explicit TweenControls(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

  std::shared_ptr<detail::TweenNode> node_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace engine
