/*
 * Gives each play operation a default that starts and ends within the call, so a player that
 * overrides only some of them still balances the count for the rest. The two static reporters are
 * shared with derived players and accept an empty reporter.
 */
#include "framework/ui/ui_base_anim_util.hpp"

namespace Quelvar::Core::Ui {

void UiBaseAnimUtil::StartAndEnd(const PlayStateReporter& playState) {
  // A play that starts must also end, or the raiser waits for ever.
  ChangePlayState(playState, true);
  OnPlayEnded(playState);
}

void UiBaseAnimUtil::Play(PlayStateReporter playState) { StartAndEnd(playState); }
void UiBaseAnimUtil::PlayByIndex(int, PlayStateReporter playState) { StartAndEnd(playState); }
void UiBaseAnimUtil::PlayByType(AnimType, PlayStateReporter playState) { StartAndEnd(playState); }
void UiBaseAnimUtil::PlayRandom(PlayStateReporter playState) { StartAndEnd(playState); }
void UiBaseAnimUtil::PlayRandomRange(int, int, PlayStateReporter playState) { StartAndEnd(playState); }
void UiBaseAnimUtil::PlayQueue(PlayStateReporter playState) { StartAndEnd(playState); }

// Both directions go through one call, so a raiser's counter returns to 0 once each true has been
// matched by a false or by OnPlayEnded.
void UiBaseAnimUtil::ChangePlayState(const PlayStateReporter& action, bool isInc) {
  if (action) action(isInc ? 1 : -1);
}

void UiBaseAnimUtil::OnPlayEnded(const PlayStateReporter& playState) {
  if (playState) playState(-1);
}

}  // namespace Quelvar::Core::Ui
