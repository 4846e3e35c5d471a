#pragma once
// Runs the tweens of one world: a world service (TweenRunner::Of) that steps every running tween in
// the frame's tween phase, after the late update. Scaled frame time drives a tween unless it is set to
// ignore the time scale. A tween's time counts from the moment it is made: one made before the tween
// phase of a frame makes its first step in that phase with no time passed (so a tween of duration 0
// lands in the same frame), one made after it steps first in the next frame with that frame's time.
// Safe mode: a tween whose target died is killed without callbacks (silently while safe mode is on,
// with a warning otherwise). Main thread only.

#include <memory>
#include <vector>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_node.hpp"

namespace engine {

class World;
class Object;

class TweenRunner {
 public:
  explicit TweenRunner(World& world);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of `world`, installed on first use.
  static TweenRunner& Of(World& world);

  // The tween phase of a frame (the world calls it through its phase hook).
  void Step();

  void SetSafeMode(bool on) { safeMode_ = on; }
  bool SafeMode() const { return safeMode_; }
  // The ease of tweens that set none (Ease::Default). OutQuad unless changed.
  void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Default ? Ease::OutQuad : ease; }
  Ease DefaultEase() const { return defaultEase_; }

  // Kills the running top-level tweens whose target is `target` (or a component of it, when it is
  // an object), completing them first when asked. Returns how many.
  int KillTweensOf(const Object* target, bool complete);
  // Rewinds and pauses them (see Tween::Rewind). Returns how many.
  int RewindTweensOf(const Object* target, bool includeDelay);
  // Running top-level tweens and sequences.
  int ActiveCount() const;

  // Takes a new tween into the run.
  void Add(std::shared_ptr<detail::TweenNode> node);
  World& GetWorld() const { return world_; }

 private:
  World& world_;
  int hookId_ = 0;
  bool safeMode_ = true;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<std::shared_ptr<detail::TweenNode>> nodes_;
};

}  // namespace engine
