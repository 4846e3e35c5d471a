#pragma once
// The base of the UI animation players (clips, tweens). Every play operation reports +1 through its
// play-state reporter when it starts and -1 when its animation has ended, so the raiser of an
// animation event learns when all have ended. The base plays nothing: its plays report +1 and -1 at
// once, so a raise over a bare player still completes.

#include "engine/core/component.hpp"
#include "framework/ui/tarnell_event_anim_type.hpp"

namespace Quelvar::Core::Ui {

class UiBaseAnimUtil : public engine::Component {
 public:
  // Each reports +1 when it starts and -1 when it has ended; `playState` may be empty.
  virtual void Play(PlayStateReporter playState);
  virtual void PlayByIndex(int index, PlayStateReporter playState);
  virtual void PlayByType(AnimType type, PlayStateReporter playState);
  virtual void PlayRandom(PlayStateReporter playState);
  virtual void PlayRandomRange(int index1, int index2, PlayStateReporter playState);
  virtual void PlayQueue(PlayStateReporter playState);
  // Stopping a play still reports its end.
  virtual void Stop() {}
  virtual void StopByIndex(int /*index*/) {}
  virtual void Restart() {}

  // Without a reporter.
  void Play() { Play(PlayStateReporter()); }
  void PlayByIndex(int index) { PlayByIndex(index, PlayStateReporter()); }
  void PlayByType(AnimType type) { PlayByType(type, PlayStateReporter()); }
  void PlayRandom() { PlayRandom(PlayStateReporter()); }

  // +1 through `action` when `isInc`, else -1; nothing without a reporter.
  static void ChangePlayState(const PlayStateReporter& action, bool isInc);
  // -1; nothing without a reporter.
  static void OnPlayEnded(const PlayStateReporter& playState);

 private:
  static void StartAndEnd(const PlayStateReporter& playState);
};

}  // namespace Quelvar::Core::Ui
