#pragma once
// The inside of a sequence: tweens and callbacks placed on one timeline. Each entry starts at its
// time; entries are run in time order (equal times in the order they were added), so a tween that
// starts where another ends on the same value takes over from it within one step. Loops of a
// sequence restart it: its tweens go back to the values they started from (last first) and play
// again. Once started, a sequence takes no more entries.

#include <memory>
#include <vector>

#include "engine/tween/tween_node.hpp"

namespace engine::detail {

class SequenceNode final : public TweenNode {
 public:
  struct Entry {
    double at = 0.0;
    std::shared_ptr<TweenNode> node;  // empty for a callback
    TweenCallback callback;
    bool fired = false;  // the callback ran in this pass
  };

  // Adds a tween at `at` seconds; false (with a warning) when it cannot be nested.
  bool AddTween(double at, const std::shared_ptr<TweenNode>& node);
  bool AddCallback(double at, TweenCallback callback);
  bool AddInterval(double seconds);

  double End() const { return end_; }
  double LastStart() const { return lastStart_; }

  bool Goto(double time) override;
  void Reset(bool includeDelay) override;
  void Finish() override;
  int TargetStatus() const override;
  void KillSilently() override;
  void End(State final, bool fireKill) override;

 protected:
  void Release() override;

 private:
  bool CanChange() const;
  void Seal();
  // Plays the current loop up to p seconds into it.
  void RunTo(double p);
  void ResetChildren();
  // Plays whole loops until `loop` is the current one.
  void AdvanceToLoop(int loop);

  std::vector<Entry> entries_;
  double end_ = 0.0;
  double lastStart_ = 0.0;
  bool sealed_ = false;
  int currentLoop_ = 0;
};

}  // namespace engine::detail
