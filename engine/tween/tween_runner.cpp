/*
 * Steps one world's tweens from a hook on its tween phase, and kills or rewinds them by target.
 * Add puts a node in nodes_, which shares its ownership, and the sweep at the end of Step takes it
 * out. Between sweeps the list can hold ended nodes and nodes that have gained a parent, so the
 * stepping, matching and counting code filters on both.
 */
#include "engine/tween/tween_runner.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

TweenRunner::TweenRunner(World& world) : world_(world) {
  hookId_ = world_.AddPhaseHook(FramePhase::Tweens, [this] { Step(); });
}

TweenRunner::~TweenRunner() {
  // The hook captured this, so it has to go before the runner does.
  world_.RemovePhaseHook(hookId_);
  // The world is going away: tweens end without callbacks, and handles kept elsewhere see them ended.
  auto nodes = std::move(nodes_);
  for (auto& n : nodes) {
    n->KillSilently();
    // Handles may outlive the runner, and IsActive and Eased read this pointer.
    n->runner = nullptr;
  }
}

TweenRunner& TweenRunner::Of(World& world) {
  if (auto* runner = world.FindService<TweenRunner>()) return *runner;
  auto runner = std::make_shared<TweenRunner>(world);
  TweenRunner& ref = *runner;
  world.SetService<TweenRunner>(std::move(runner));
  return ref;
}

void TweenRunner::Add(std::shared_ptr<detail::TweenNode> node) {
  node->runner = this;
  node->createdFrame = world_.TimeData().frameCount;
  nodes_.push_back(std::move(node));
}

void TweenRunner::Step() {
  const TimeState& time = world_.TimeData();
  // Tweens made by callbacks during this loop join it at the end and take their first step now.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Fetched by index each time because a callback may call Add and reallocate nodes_; the node
    // itself does not move.
    detail::TweenNode* n = nodes_[i].get();
    if (n->state != detail::TweenNode::State::Alive || n->parent) continue;
    // Tested before paused, so a paused tween with a dead target is dropped too.
    if (n->TargetStatus() == 2) {
      if (!safeMode_) Log::Warning("A tween's target was destroyed; the tween is killed");
      n->KillSilently();
      continue;
    }
    if (n->paused) continue;
    double dt = n->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (!n->stepped) {
      n->stepped = true;
      // A tween paused through its first frame no longer matches here, so its first step takes a
      // full dt.
      if (n->createdFrame == time.frameCount) dt = 0.0;
    }
    n->busy = true;
    bool finished = n->Goto(n->position + dt);
    n->busy = false;
    if (finished) n->CompleteNaturally();
  }
  // Erasing waits until the loop is over, as it would shift the indices in use.
  std::erase_if(nodes_, [](const std::shared_ptr<detail::TweenNode>& n) {
    return n->state != detail::TweenNode::State::Alive || n->parent != nullptr;
  });
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  std::vector<std::shared_ptr<detail::TweenNode>> matched;
  for (auto& n : nodes_) {
    if (n->state == detail::TweenNode::State::Alive && !n->parent && n->MatchesTarget(target)) matched.push_back(n);
  }
  // Kill runs callbacks that may change nodes_, hence the separate list of shared pointers. A
  // match that an earlier callback ended still counts in the result.
  for (auto& n : matched) n->Kill(complete);
  return static_cast<int>(matched.size());
}

int TweenRunner::RewindTweensOf(const Object* target, bool includeDelay) {
  if (!target) return 0;
  int count = 0;
  // Last made first, so that several tweens of one value leave it where the first one found it.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    auto& n = *it;
    if (n->state == detail::TweenNode::State::Alive && !n->parent && n->MatchesTarget(target)) {
      // If the first tween started from 0 and the second from 5, this order writes 5 and then 0.
      n->Rewind(includeDelay);
      ++count;
    }
  }
  return count;
}

int TweenRunner::ActiveCount() const {
  return static_cast<int>(std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) {
    return n->state == detail::TweenNode::State::Alive && !n->parent;
  }));
}

}  // namespace engine
