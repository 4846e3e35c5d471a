#pragma once
// A request for one rewarded video under a placement key: the game's subclass answers whether one
// can be shown and shows it through its ad service; a view watched to the end runs the reward action.
// Owned by the button or screen that offers the reward.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "framework/ads/i_ads_handler.hpp"

namespace Quelvar::Core::Ads {

class AdsReward : public IAdsHandler {
 public:
  // Raised after every view, with whether it was watched to the end.
  engine::Event<bool> OnRewardedVideoCompleted;

  AdsReward(std::function<void()> adReward, std::string key, std::any data);

  // Whether a rewarded video can be shown now.
  bool IsAllow() override = 0;
  // Asks IsAllow; when allowed, shows the video with HandleWatchingAds as its completion handler.
  bool TryShowAd() override;
  // Shows the video for the placement `key` and calls `handler(true)` when it was watched to the end,
  // `handler(false)` otherwise.
  virtual void ShowRewardedVideo(const std::string& key, std::function<void(bool)> handler) = 0;

  // A completed view runs the reward action first; every view then raises OnRewardedVideoCompleted.
  void HandleWatchingAds(bool isComplete);

  const std::string& Key() const { return m_key; }
  const std::any& GetData() const { return m_data; }

 protected:
  std::any m_data;
  std::string m_key;
  std::function<void()> m_adReward;

 private:
  // The ad service may answer after the request is gone: its handler holds this only weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quelvar::Core::Ads
