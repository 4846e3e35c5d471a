#pragma once
// Hands offerwall rewards that the native side reports to the game's listeners. A reward is a JSON
// object {"cash": <int>, "no_ads": <bool>}; cash above 0 goes to offerwallCashRewarded, no_ads true
// to offerwallNoAdsRewarded. Rewards that arrive before the service starts (at the end of
// initialisation) wait for it. A reward that does not read is reported and dropped. Main thread only.

#include <string>
#include <vector>

namespace YorvoKitInternal {

class QVOfferwallRewardService {
 public:
  static QVOfferwallRewardService& Instance();

  void Start();
  bool Started() const { return started_; }
  void AddReward(const std::string& json);
  int Pending() const { return static_cast<int>(pending_.size()); }

  void Reset();

 private:
  struct Reward {
    int cash = 0;
    bool noAds = false;
  };
  QVOfferwallRewardService() = default;
  void Deliver(const Reward& reward);

  bool started_ = false;
  std::vector<Reward> pending_;
};

}  // namespace YorvoKitInternal
