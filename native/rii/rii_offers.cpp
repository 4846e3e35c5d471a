/*
 * Turns requests into offers and player actions into callbacks, which go to the scheduler with a
 * delay in frames. TryOffer and AnswerOffer both lead to StartLocked, which needs mutex_ held, and
 * OnAction later ends what it opened. offerUntil_ blocks new offers and flowOpen_ marks a flow
 * still to be closed; the two can end at different times. The scheduler is called under mutex_, so
 * it must not call straight back into this object.
 */
#include "native/rii/rii_offers.hpp"

#include <algorithm>

namespace native {

namespace {
constexpr int kRewarded = 0, kInterstitial = 1, kTimeout = 2;
constexpr int kSkipView = 2;
constexpr int kFramesPerSecond = 60;
}  // namespace

RiiOffers::RiiOffers(RiiConfig config, int adCloseFrames, Scheduler schedule)
    : config_(std::move(config)), closeFrames_(std::max(1, adCloseFrames)), schedule_(std::move(schedule)) {}

bool RiiOffers::OfferOpen(std::int64_t frame) const {
  std::lock_guard lock(mutex_);
  return frame <= offerUntil_;
}

bool RiiOffers::TryOffer(const std::string& place, std::int64_t frame) {
  std::lock_guard lock(mutex_);
  if (!config_.Offers(place) || frame <= offerUntil_) return false;
  // Requests refused above are not counted: with every = 3, the third and sixth to get here start
  // an offer.
  if (++requests_ % config_.every != 0) return false;
  StartLocked(frame);
  return true;
}

bool RiiOffers::AnswerOffer(const std::string& place, std::int64_t frame) {
  std::lock_guard lock(mutex_);
  if (!config_.answer || !config_.Offers(place) || frame <= offerUntil_) return false;
  StartLocked(frame);
  return true;
}

void RiiOffers::StartLocked(std::int64_t frame) {
  int view = skipNext_ ? kSkipView : config_.view;
  skipNext_ = false;
  schedule_(1, "onRewardInsteadInterstitialUiStart", engine::JavaArgs::Of(view, config_.durationSeconds, config_.reward.dump()));
  if (view == kSkipView) {
    // A skip notification is all there is: the game's flow goes on at once.
    schedule_(2, "onInterstitialClosed", {});
    flowOpen_ = false;
    offerUntil_ = -1;
    return;
  }
  flowOpen_ = true;
  // With 5 seconds at frame 100 this gives 100 + 6 * 60 = 460: frame 460 is still blocked, 461 is
  // free.
  offerUntil_ = frame + static_cast<std::int64_t>(config_.durationSeconds + 1) * kFramesPerSecond;
}

void RiiOffers::OnAction(int action) {
  std::lock_guard lock(mutex_);
  if (offerUntil_ < 0 && !flowOpen_) return;
  if (action == kRewarded) {
    schedule_(closeFrames_, "onRewardInsteadInterstitialReceived", engine::JavaArgs::Of(config_.reward.dump()));
    // A reward without an integer type falls back to 7, which does not arm the skip.
    auto found = config_.reward.find("type");
    int type = found != config_.reward.end() && found->is_number_integer() ? found->get<int>() : 7;
    skipNext_ = type == 2 || type == 4;  // Skip, RemoveAd
  }
  if (action == kRewarded || action == kInterstitial || action == kTimeout) {
    if (flowOpen_) schedule_(closeFrames_, "onInterstitialClosed", {});
    flowOpen_ = false;
  }
  // Interstitial leaves offerUntil_ standing, so new offers stay blocked until the countdown has
  // run out.
  if (action == kRewarded || action == kTimeout) offerUntil_ = -1;
}

}  // namespace native
