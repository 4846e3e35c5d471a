#pragma once
// The inside of a tween: the timeline state that the tween runner steps and that Tween and Sequence
// handles control. A node is shared by the runner (while it runs) and by the handles the game keeps;
// when it ends it drops its callbacks and bindings at once, so a handle kept afterwards holds nothing
// but the small node. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/delegate.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class KeyframeCurve;
class TweenRunner;

// A tween callback. Bound to a member of an engine object (Delegate::Bind), it is skipped once that
// object is destroyed.
using TweenCallback = Delegate<void()>;

namespace detail {

class SequenceNode;

// Time comparisons allow this much slack (seconds), so that frames of 1/60 s that add up to a
// duration end it in that frame despite float rounding.
inline constexpr double kTimeEpsilon = 1e-5;

class TweenNode {
 public:
  enum class State { Alive, Completed, Killed };

  virtual ~TweenNode();

  // ---- settings (the handles write them) ----
  double delay = 0.0;
  double duration = 0.0;
  int loops = 1;  // < 0: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Default;
  std::shared_ptr<const KeyframeCurve> curve;  // used instead of `ease` when set
  bool ignoreTimeScale = false;
  TweenCallback onComplete;
  TweenCallback onKill;

  void SetTarget(Object* object);
  bool HasTarget() const { return hasTarget_; }
  // The target itself, or (for a component target) the object that carries it.
  bool MatchesTarget(const Object* object) const;

  // ---- state ----
  State state = State::Alive;
  bool paused = false;
  bool stepped = false;  // the runner has stepped it at least once
  bool done = false;     // reached its end in the current pass
  bool busy = false;     // inside its own step (callbacks may run)
  int createdFrame = 0;
  double position = 0.0;  // seconds since its start, delay included
  SequenceNode* parent = nullptr;
  TweenRunner* runner = nullptr;

  bool IsActive() const;
  bool IsPlaying() const;
  // Delay plus all loops; infinite for endless loops.
  double Span() const;

  // ---- timeline (the runner and sequences call these) ----
  // Moves to `time` seconds after the start. True when this reaches the end for the first time.
  virtual bool Goto(double time) = 0;
  // Back to the start of the first loop; values that were started are restored (children in
  // reverse order), the rest is left alone.
  virtual void Reset(bool includeDelay) = 0;
  // Jumps to the final state: the end of the last loop (of the current one when endless).
  virtual void Finish() = 0;
  // 0: nothing targeted, 1: a target alive, 2: every target dead.
  virtual int TargetStatus() const;

  // ---- life cycle (handles and the runner call these) ----
  // Ends it: with `complete`, first jumps to the final state and runs the completion callback.
  // The kill callback runs in both cases. A tween inside a sequence is controlled by its sequence.
  void Kill(bool complete);
  // Natural end: completion callback, then the kill callback.
  void CompleteNaturally();
  // Ends it without any callback (its target died, or the runner is going away).
  virtual void KillSilently();
  void Rewind(bool includeDelay);
  // Sets the state, runs the kill callbacks, and drops callbacks and bindings.
  virtual void End(State final, bool fireKill);
  static void Invoke(const TweenCallback& callback);

 protected:
  // Splits time after the delay into a loop index and the fraction of that loop; true when the last
  // loop is over (then loop is the last one and frac 1).
  bool Split(double local, int& loop, double& frac) const;
  // The eased progress of a fraction of one loop.
  float Eased(double frac) const;
  // Drops the bindings that keep outside objects alive.
  virtual void Release();

 private:
  Handle<Object> target_;
  const Object* targetObject_ = nullptr;
  bool hasTarget_ = false;
};

}  // namespace detail
}  // namespace engine
