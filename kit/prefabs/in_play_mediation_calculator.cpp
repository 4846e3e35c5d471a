/*
 * Turns each offer into a value per second of its refresh time and picks one by their ratio; a
 * kind without a positive rate loses, the in-play ad being checked first.
 */
#include "kit/prefabs/in_play_mediation_calculator.hpp"

#include <algorithm>

namespace YorvoKitInternal {

InPlayMediationWinner InPlayMediationCalculator::ChooseWinner(double crossCpm, int crossRefreshTimeout,
                                                              double inPlayRevenue, int inPlayRefreshTimeout,
                                                              float inPlayCoef, bool force) {
  if (force) return InPlayMediationWinner::InPlay;
  crossRefreshTimeout = std::max(1, crossRefreshTimeout);
  inPlayRefreshTimeout = std::max(1, inPlayRefreshTimeout);
  // The revenue is per show; times 100000 it is on the cpm's scale.
  const double inPlayRate = inPlayRevenue * 100000.0 / inPlayRefreshTimeout;
  if (!(inPlayRate > 0)) return InPlayMediationWinner::CrossPromo;
  const double crossRate = crossCpm / crossRefreshTimeout;
  if (!(crossRate > 0)) return InPlayMediationWinner::InPlay;
  // Cpm 300 over 30 s is 10; revenue 0.002 over 25 s is 200 / 25 = 8. The ratio 0.8 wins for
  // in-play at a coefficient of 0.7 but not at 1.
  return inPlayRate / crossRate >= inPlayCoef ? InPlayMediationWinner::InPlay : InPlayMediationWinner::CrossPromo;
}

}  // namespace YorvoKitInternal
