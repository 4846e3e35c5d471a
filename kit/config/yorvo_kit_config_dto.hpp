#pragma once
// The start-up message sent to the native side with "initIfNeeded": a JSON object with these keys in
// this order. It carries the application key, so it is never written to a log.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

class YorvoKitConfig;

struct YorvoKitConfigDTO {
  std::string appKey;
  bool attributionConfigUpdate = false;
  std::string overrideSystemLanguage = "en";
  int overrideAnalyticSegment = -1;
  bool disableAutoBanner = false;
  bool disableAutoBannerTimeouts = false;
  bool disableInterstitial = false;
  bool customNotificationRequest = false;
  bool disableBanner = false;
  bool facebookAutoLoggingEnabled = true;
  std::string playerId;

  static YorvoKitConfigDTO From(const YorvoKitConfig& config);
  nlohmann::ordered_json ToJson();

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("appKey", appKey);
    v.Field("attributionConfigUpdate", attributionConfigUpdate);
    v.Field("overrideSystemLanguage", overrideSystemLanguage);
    v.Field("overrideAnalyticSegment", overrideAnalyticSegment);
    v.Field("disableAutoBanner", disableAutoBanner);
    v.Field("disableAutoBannerTimeouts", disableAutoBannerTimeouts);
    v.Field("disableInterstitial", disableInterstitial);
    v.Field("customNotificationRequest", customNotificationRequest);
    v.Field("disableBanner", disableBanner);
    v.Field("facebookAutoLoggingEnabled", facebookAutoLoggingEnabled);
    v.Field("playerId", playerId);
  }
};

}  // namespace YorvoKitInternal
