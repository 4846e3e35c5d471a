/*
 * Plays a timeline of child tweens and callbacks as if it were one tween. Adding entries grows the
 * end time and the duration; the first step past the delay sorts and freezes them. Each step
 * splits the time into a loop and a position, plays out the loops in between, then drives the
 * children up to that position. Callbacks may kill the sequence at any point, so the state is
 * tested again after each stretch of playing.
 */
#include "engine/tween/sequence_node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine::detail {

bool SequenceNode::CanChange() const {
  // An ended sequence refuses silently; only one that has started warns.
  if (state != State::Alive) return false;
  if (sealed_ || stepped) {
    Log::Warning("A sequence that has started takes no more tweens or callbacks");
    return false;
  }
  return true;
}

bool SequenceNode::AddTween(double at, const std::shared_ptr<TweenNode>& node) {
  if (!CanChange()) return false;
  if (!node || node.get() == this) {
    Log::Warning("A sequence cannot hold an empty tween or itself");
    return false;
  }
  if (node->parent || node->stepped || node->state != State::Alive) {
    Log::Warning("Only a new tween can join a sequence (this one has started, ended or is nested already)");
    return false;
  }
  // Nesting an ancestor would close a ring, and stepping or ending it would then recurse without
  // end.
  for (const TweenNode* p = parent; p; p = p->parent) {
    if (p == node.get()) {
      Log::Warning("A sequence cannot hold one of its own parents");
      return false;
    }
  }
  // An endless child has an infinite span, which would push the end of the sequence out to
  // infinity.
  if (node->loops < 0) {
    Log::Warning("An endless tween inside a sequence plays one loop");
    node->loops = 1;
  }
  node->parent = this;
  at = std::max(at, 0.0);
  entries_.push_back({at, node, nullptr, false});
  lastStart_ = at;
  // The end never moves back: with the end at 3, a 1-second tween inserted at 0.5 leaves it at 3,
  // while the last start becomes 0.5.
  end_ = std::max(end_, at + node->Span());
  duration = end_;
  return true;
}

bool SequenceNode::AddCallback(double at, TweenCallback callback) {
  if (!CanChange()) return false;
  at = std::max(at, 0.0);
  entries_.push_back({at, nullptr, std::move(callback), false});
  lastStart_ = at;
  end_ = std::max(end_, at);
  duration = end_;
  return true;
}

// No entry is stored and lastStart_ stays, so a Join after an interval still pairs with the entry
// before it.
bool SequenceNode::AddInterval(double seconds) {
  if (!CanChange()) return false;
  end_ += std::max(seconds, 0.0);
  duration = end_;
  return true;
}

void SequenceNode::Seal() {
  if (sealed_) return;
  sealed_ = true;
  // The sort must be stable, because entries at equal times have to run in the order they were
  // added.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

bool SequenceNode::Goto(double time) {
  position = time;
  if (time < delay) return false;
  Seal();
  int loop = 0;
  double frac = 0.0;
  bool finished = Split(time - delay, loop, frac);
  AdvanceToLoop(loop);
  if (state != State::Alive) return false;
  RunTo(finished ? duration : frac * duration);
  if (state != State::Alive) return false;
  // True is returned only on the step that first completes the sequence; for a nested one, the
  // parent's RunTo answers it by invoking onComplete.
  if (finished && !done) {
    done = true;
    return true;
  }
  return false;
}

void SequenceNode::AdvanceToLoop(int loop) {
  // A frame can hold several short loops; more than this many are skipped rather than played.
  constexpr int kMaxLoopsPerStep = 1000;
  // A jump from loop 0 to 2500 moves the counter to 1500 and plays the remaining 1000, which
  // bounds the work of one step.
  if (loop - currentLoop_ > kMaxLoopsPerStep) currentLoop_ = loop - kMaxLoopsPerStep;
  while (currentLoop_ < loop) {
    RunTo(duration);
    if (state != State::Alive) return;
    ResetChildren();
    ++currentLoop_;
  }
}

void SequenceNode::RunTo(double p) {
  // The size is read anew each round because a callback that ends the sequence empties entries_.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (state != State::Alive) return;
    Entry& e = entries_[i];
    if (p + kTimeEpsilon < e.at) break;  // entries are in time order: the rest lie ahead
    if (!e.node) {
      if (!e.fired) {
        e.fired = true;
        Invoke(e.callback);
      }
      continue;
    }
    TweenNode& child = *e.node;
    if (child.state != State::Alive || child.done) continue;
    if (child.TargetStatus() == 2) {
      child.KillSilently();
      continue;
    }
    child.busy = true;
    // The tolerance above can admit an entry slightly before its time, so the child's local time
    // is held at 0 or more.
    bool finished = child.Goto(std::max(0.0, p - e.at));
    child.busy = false;
    if (finished) Invoke(child.onComplete);
  }
}

void SequenceNode::ResetChildren() {
  // Undoing must run backwards: if one tween moves a value from 0 to 1 and the next from 1 to 2,
  // resetting the later one first gives 1, then 0. Forward order would leave 1.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    it->fired = false;
    if (it->node && it->node->state == State::Alive) it->node->Reset(true);
  }
}

void SequenceNode::Reset(bool includeDelay) {
  ResetChildren();
  currentLoop_ = 0;
  done = false;
  position = includeDelay ? 0.0 : delay;
}

void SequenceNode::Finish() {
  Seal();
  // With 3 loops this plays up to the last one, and RunTo below plays that. An endless sequence
  // finishes just its current loop.
  if (loops > 0) AdvanceToLoop(loops - 1);
  if (state != State::Alive) return;
  RunTo(duration);
  done = true;
  position = loops >= 0 ? Span() : delay + duration * (currentLoop_ + 1);
}

int SequenceNode::TargetStatus() const {
  if (HasTarget()) return TweenNode::TargetStatus();
  // Without a target of its own a sequence lives as long as one of its tweens' targets does.
  int status = 0;
  for (const Entry& e : entries_) {
    if (!e.node) continue;
    int s = e.node->TargetStatus();
    // One child reporting 1 settles the answer; 2 is returned only if no child reports 1, and 0 if
    // none reports either.
    if (s == 1) return 1;
    if (s == 2) status = 2;
  }
  return status;
}

void SequenceNode::KillSilently() {
  if (state != State::Alive) return;
  End(State::Killed, false);
}

void SequenceNode::End(State final, bool fireKill) {
  // The children end with their sequence; their kill callbacks run before the sequence's own.
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  state = final;
  for (Entry& e : entries) {
    if (!e.node || e.node->state != State::Alive) continue;
    e.node->parent = nullptr;
    e.node->End(State::Killed, fireKill);
  }
  TweenNode::End(final, fireKill);
}

void SequenceNode::Release() {
  TweenNode::Release();
  entries_.clear();
}

}  // namespace engine::detail

