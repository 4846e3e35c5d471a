#pragma once
// The rule that picks between a cross-promotion line and the best loaded in-play ad: each kind's
// value per second of the slot (the in-play revenue scaled to a cpm, the line's cpm), compared with
// the remote coefficient. Pure; used by the promotion slot.

namespace YorvoKitInternal {

enum class InPlayMediationWinner { CrossPromo = 0, InPlay = 1 };

class InPlayMediationCalculator {
 public:
  // Refresh time-outs below 1 s count as 1 s. A forced in-play ad always wins.
  static InPlayMediationWinner ChooseWinner(double crossCpm, int crossRefreshTimeout, double inPlayRevenue,
                                            int inPlayRefreshTimeout, float inPlayCoef, bool force);
};

}  // namespace YorvoKitInternal
