/*
 * Carries the parts of a tween that do not depend on the value it moves: its target, the splitting
 * of time into loops, easing, and the ways it ends. A subclass's Goto turns time into a loop and a
 * fraction through Split, and into progress through Eased. Kill, CompleteNaturally and
 * KillSilently all lead to End, and since each first checks that state is Alive, a second call
 * does nothing. Completion callbacks may end the same tween, so state is checked again after them.
 */
#include "engine/tween/tween_node.hpp"

#include <cmath>
#include <limits>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/sequence_node.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine::detail {

TweenNode::~TweenNode() = default;

void TweenNode::SetTarget(Object* object) {
  if (!object) {
    target_.Reset();
    targetObject_ = nullptr;
    hasTarget_ = false;
    return;
  }
  target_ = Handle<Object>(object);
  // Stays true after the object dies, which is how TargetStatus tells a dead target (2) from none
  // at all (0).
  hasTarget_ = true;
  // Remembering the owner lets a kill by game object find the tweens of its components. This raw
  // pointer is only compared, never followed.
  if (auto* c = dynamic_cast<Component*>(object)) targetObject_ = &c->GetGameObject();
  else targetObject_ = object;
}

bool TweenNode::MatchesTarget(const Object* object) const {
  return hasTarget_ && object && (target_.Raw() == object || targetObject_ == object);
}

bool TweenNode::IsActive() const { return state == State::Alive && runner != nullptr; }

bool TweenNode::IsPlaying() const {
  if (!IsActive()) return false;
  for (const TweenNode* n = this; n; n = n->parent) {
    if (n->paused) return false;
  }
  return true;
}

double TweenNode::Span() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + duration * loops;
}

int TweenNode::TargetStatus() const {
  if (!hasTarget_) return 0;
  return target_.IsAlive() ? 1 : 2;
}

bool TweenNode::Split(double local, int& loop, double& frac) const {
  if (duration <= 0.0) {
    loop = loops > 0 ? loops - 1 : 0;
    frac = 1.0;
    return true;
  }
  // With duration 2 and 3 loops, local 5 gives loop 2, frac 0.5. Without this branch local 6 would
  // give loop 3, frac 0: the start of a loop that does not exist.
  if (loops >= 0 && local >= duration * loops - kTimeEpsilon) {
    loop = loops > 0 ? loops - 1 : 0;
    frac = 1.0;
    return true;
  }
  double n = std::floor(local / duration);
  // An endless tween can outgrow int, and converting such a double is undefined; frac below still
  // uses the uncapped n.
  loop = static_cast<int>(std::min(n, static_cast<double>(std::numeric_limits<int>::max() - 1)));
  frac = (local - n * duration) / duration;
  return false;
}

float TweenNode::Eased(double frac) const {
  float t = static_cast<float>(frac);
  if (curve) return curve->Evaluate(t);
  Ease e = ease;
  // Resolved at each evaluation, so a new runner default also reaches tweens already running.
  if (e == Ease::Default && runner) e = runner->DefaultEase();
  return Easing::Evaluate(e, t);
}

void TweenNode::Invoke(const TweenCallback& callback) {
  if (!callback || !callback.IsAlive()) return;
  // A copy: the callback may end the tween, which drops the original.
  TweenCallback call = callback;
  Guard("Exception in tween callback", [&] { call(); });
}

void TweenNode::Kill(bool complete) {
  if (state != State::Alive) return;
  if (parent) {
    Log::Warning("A tween inside a sequence is controlled by its sequence; kill the sequence instead");
    return;
  }
  if (TargetStatus() == 2) {  // nothing may touch a dead target, not even to complete
    KillSilently();
    return;
  }
  // A completing kill made from inside the tween's own step falls through to a plain kill: no jump
  // to the end and no onComplete.
  if (complete && !busy) {
    busy = true;
    Finish();
    busy = false;
    if (state != State::Alive) return;  // a callback on the way ended it
    Invoke(onComplete);
    if (state != State::Alive) return;
    End(State::Completed, true);
    return;
  }
  End(State::Killed, true);
}

void TweenNode::CompleteNaturally() {
  if (state != State::Alive) return;
  Invoke(onComplete);
  if (state != State::Alive) return;
  End(State::Completed, true);
}

void TweenNode::KillSilently() {
  if (state != State::Alive) return;
  End(State::Killed, false);
}

void TweenNode::End(State final, bool fireKill) {
  state = final;
  // Moved out first, so the node is already ended and holds no callbacks when the kill callback
  // runs.
  TweenCallback kill = std::move(onKill);
  onKill = nullptr;
  onComplete = nullptr;
  Release();
  if (fireKill) Invoke(kill);
}

void TweenNode::Release() {
  curve.reset();
  target_ = Handle<Object>(nullptr);
}

void TweenNode::Rewind(bool includeDelay) {
  if (state != State::Alive) return;
  if (parent) {
    Log::Warning("A tween inside a sequence is controlled by its sequence; rewind the sequence instead");
    return;
  }
  if (TargetStatus() == 2) {
    KillSilently();
    return;
  }
  Reset(includeDelay);
  paused = true;
}

}  // namespace engine::detail
