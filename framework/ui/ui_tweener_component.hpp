#pragma once
// The tween player of the animation-event protocol: groups UiTweener components and plays all of
// them, one by index, those of a kind, a random one or all one after the other, reporting +1 at each
// play's start and -1 at its end. Wired in scene files to the animation events of panels and buttons
// like the clip player. Its waits hold the tweeners by handle: a tweener gone counts as ended.

#include <functional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "engine/tween/sequence.hpp"
#include "framework/ui/ui_base_anim_util.hpp"
#include "framework/ui/ui_tweener.hpp"

namespace Quelvar::Core::Ui {

class UiTweenerComponent : public UiBaseAnimUtil {
 public:
  // Non-looping plays are looked at this often for their end.
  static constexpr int kPollMs = 100;

  using UiBaseAnimUtil::Play;
  using UiBaseAnimUtil::PlayByIndex;
  using UiBaseAnimUtil::PlayByType;
  using UiBaseAnimUtil::PlayRandom;

  void Play(PlayStateReporter playState) override;
  // Starts tweener `index` unless it plays or was the one started last; stops every other that plays.
  void PlayByIndex(int index, PlayStateReporter playState) override;
  void PlayByType(AnimType type, PlayStateReporter playState) override;
  // A tweener drawn uniformly from all of them.
  void PlayRandom(PlayStateReporter playState) override;
  // A tweener drawn from [index1, index2); equal bounds give index1.
  void PlayRandomRange(int index1, int index2, PlayStateReporter playState) override;
  // Stops everything, then plays the tweeners one after the other, each for its longest record time;
  // the end comes when the last has had its time, or when the queue is cut short (once).
  void PlayQueue(PlayStateReporter playState) override;
  // Stops every tweener and a running queue (whose end is then reported).
  void Stop() override;
  void StopByIndex(int index) override;
  void Restart() override;

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<engine::Handle<UiTweener>> m_tweeners;
  engine::Handle<UiTweener> m_lastPlayedTween;

 protected:
  void OnDestroy() override;

 private:
  using Action = std::function<void()>;
  using Tweeners = std::vector<engine::Handle<UiTweener>>;

  static engine::Task<void> WaitEndOfPlaying(engine::Handle<UiTweener> tweener, Action action);
  static engine::Task<void> WaitEndOfAllPlaying(Tweeners tweeners, Action action);
  static bool HaveAnyLoopUiTweener(const Tweeners& tweeners);
  static float GetLongestUiTweenerTime(const Tweeners& tweeners);
  // The live tweener at `index`; outside the list (or gone) a warning naming the operation.
  UiTweener* TweenerAt(int index, const char* operation);
  void KillQueue();

  engine::Sequence m_queue;
  Action m_queueEnd;  // reports the running queue's end, once
};

}  // namespace Quelvar::Core::Ui
