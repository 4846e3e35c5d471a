#pragma once
// The kit's start-up configuration, built by the game and handed to YorvoKit::init: the application
// key and the switches passed to the native side, and the listeners for kit events. The game sets
// only appKey. Shared: the kit manager keeps the object it was given, so listeners added to it later
// are heard. The application key identifies the game to the publisher; the kit never logs it.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/records/ad_info.hpp"
#include "kit/records/ad_revenue_info.hpp"
#include "kit/records/qv_reward_data.hpp"
#include "kit/config/yorvo_kit_language.hpp"
#include "kit/util/qv_event.hpp"

namespace YorvoKitInternal {

class YorvoKitConfig {
 public:
  // overrideSystemLanguage starts as the language saved in the device preferences (Unknown when
  // there is none).
  YorvoKitConfig();

  std::string appKey;
  bool attributionConfigUpdate = false;
  // Raised when a newly delivered remote configuration replaces one already applied.
  QVEvent<> remoteConfigUpdated;
  QVEvent<int> yorvoCatalogueRewarded;
  QVEvent<const std::string&, const AdRevenueInfo&> adRevenuePaid;
  QVEvent<const std::string&, const AdInfo&> adDisplayed;
  QVEvent<> onBannerDisplayStarted;
  QVEvent<const std::string&> onDeepLinkReceived;
  QVEvent<bool> onLogInStateChanged;
  // The outcome of the support page: the only outcome OpenSupportPage has.
  QVEvent<bool> onSupportRequestSubmitted;
  QVEvent<int> offerwallCashRewarded;
  QVEvent<bool> offerwallNoAdsRewarded;
  QVEvent<> showOfferwallRewardPopup;
  QVEvent<> closeOfferwallRewardPopup;
  // Every analytics event at the moment it is sent: its name and its parameters.
  QVEvent<const std::string&, const nlohmann::ordered_json&> eventTracked;
  QVEvent<const QVRewardData&> adRewardReceived;
  QVEvent<const std::string&> notificationTokenReceived;
  YorvoKitLanguage overrideSystemLanguage = YorvoKitLanguage::Unknown;
  int overrideAnalyticSegment = -1;
  bool disableAutoBanner = false;
  bool disableAutoBannerTimeouts = false;
  bool disableInterstitial = false;
  bool customNotificationRequest = false;
  int canvasSortingOrder = 10000;
  std::string playerId;
};

}  // namespace YorvoKitInternal
