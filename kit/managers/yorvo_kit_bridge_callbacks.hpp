#pragma once
// The kit's receiver of the native library's callbacks: a proxy implementing the Java interface
// "brennock.bridge.tarnell.YorvoKitBridgeCallback", registered with native "setCallback". Each
// callback arrives on a native thread, writes one kit log line there and posts its work to the main
// thread, where kit state and the game's listeners are touched. One instance, kept by the kit manager.

#include <memory>
#include <string>

#include "engine/bridge/java_object.hpp"

namespace YorvoKitInternal {

class YorvoKitBridgeCallbacks final : public engine::JavaProxy {
 public:
  static constexpr const char* kInterface = "brennock.bridge.tarnell.YorvoKitBridgeCallback";
  static constexpr const char* kTag = "[YorvoKitBridgeCallbacks]";

  YorvoKitBridgeCallbacks();

  // Logs "[YorvoKitBridgeCallbacks] Initialize" and registers this receiver with the native side.
  void Initialize();

 private:
  void OnAdShown(const std::string& type, const std::string& time, const std::string& network,
                 const std::string& creativeId);
  void OnAdRevenuePaid(const std::string& type, const std::string& json);
  void OnAdDisplayed(const std::string& type, const std::string& json);
  void OnInitStateChanged(int state, float progress);
  void OnNotificationTokenReceived(const std::string& token);
  void OnRemoteConfigUpdated(const std::string& path);
  void OnInterstitialClosed();
  void OnRewardedClosed(bool rewarded);
  void OnYorvoCatalogueShown(const std::string& placement);
  void OnLocalizationsUpdated(const std::string& json);
  void OnDeepLinkReceived(const std::string& link);
  void OnSupportResult(bool result);
  void OnOfferwallRewardReceived(const std::string& json);
  void OpenTarnellDebugMenu();
  void OnBannerShown();
  void OnLogInStateChanged(bool loggedIn);
  void OnRewardInsteadInterstitialUiStart(int type, int duration, const std::string& rewardJson);
  void OnRewardInsteadInterstitialReceived(const std::string& rewardJson);
};

}  // namespace YorvoKitInternal
