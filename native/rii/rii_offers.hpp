#pragma once
// The simulated publisher's offers of a reward instead of an interstitial. An interstitial request
// of an offering placement (every n-th) becomes an offer: the library answers the show with true and
// asks the kit for its popup ("onRewardInsteadInterstitialUiStart"). The player's action decides the
// rest: Rewarded is a rewarded show, then the reward ("onRewardInsteadInterstitialReceived");
// Interstitial or Timeout is the interstitial; the first of them closes the game's flow with
// "onInterstitialClosed", once. A Skip or RemoveAd reward makes the next offer a skip notification.
// While an offer may still be on screen (its countdown and a second), no new one starts, so the kit
// never gets a second request for a popup it shows. Thread-safe.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine/bridge/java_args.hpp"
#include "native/rii/rii_config.hpp"

namespace native {

class RiiOffers {
 public:
  using Scheduler = std::function<void(int frames, std::string callback, engine::JavaArgs args)>;

  RiiOffers(RiiConfig config, int adCloseFrames, Scheduler schedule);

  // An interstitial show request at `frame`: true when it became an offer.
  bool TryOffer(const std::string& place, std::int64_t frame);
  // The kit's own question ("showRewardInsteadInterstitial"): the configured answer; a true answer
  // starts an offer (when none is on screen).
  bool AnswerOffer(const std::string& place, std::int64_t frame);
  void OnAction(int action);
  bool OfferOpen(std::int64_t frame) const;

 private:
  void StartLocked(std::int64_t frame);

  mutable std::mutex mutex_;
  RiiConfig config_;
  int closeFrames_;
  Scheduler schedule_;
  int requests_ = 0;
  bool flowOpen_ = false;
  bool skipNext_ = false;
  std::int64_t offerUntil_ = -1;  // the frame after which the offer is surely off the screen
};

}  // namespace native
