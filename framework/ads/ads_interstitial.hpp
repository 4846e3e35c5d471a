#pragma once
// A request for one interstitial under a placement key: the game's subclass answers whether one can
// be shown and shows it, calling back when it closes. Owned by whoever asks for the ad.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/i_ads_handler.hpp"

namespace Quelvar::Core::Ads {

class AdsInterstitial : public IAdsHandler {
 public:
  AdsInterstitial(std::string key, std::function<void()> onCloseCallback, std::any data);

  bool IsAllow() override = 0;
  // Asks IsAllow; when allowed, shows the interstitial with HandleWatchingAds as its close callback,
  // otherwise logs the engine warning "Interstitial is not allowed".
  bool TryShowAd() override;
  // Shows the interstitial for `key` and calls `onCloseCallback` when it closes.
  virtual void ShowInterstitial(const std::string& key, std::function<void()> onCloseCallback) = 0;

  // Runs the close callback when there is one.
  void HandleWatchingAds();

 protected:
  std::any m_data;
  std::string m_key;
  std::function<void()> m_onCloseCallback;

 private:
  // The ad service may answer after the request is gone: its callback holds this only weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quelvar::Core::Ads
