/*
 * Turns the game's start-up configuration into the native message: From copies the settings into a
 * DTO, and ToJson writes that DTO through its VisitFields.
 */
#include "kit/config/yorvo_kit_config_dto.hpp"

#include "kit/config/yorvo_kit_config.hpp"
#include "kit/util/qv_json_writer.hpp"
#include "kit/util/yorvo_kit_language_converter.hpp"

namespace YorvoKitInternal {

// disableBanner and facebookAutoLoggingEnabled have no source in the configuration, so they stay
// false and true. The listeners and canvasSortingOrder are not sent.
YorvoKitConfigDTO YorvoKitConfigDTO::From(const YorvoKitConfig& config) {
  YorvoKitConfigDTO dto;
  dto.appKey = config.appKey;
  dto.attributionConfigUpdate = config.attributionConfigUpdate;
  dto.overrideSystemLanguage = YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(config.overrideSystemLanguage);
  dto.overrideAnalyticSegment = config.overrideAnalyticSegment;
  dto.disableAutoBanner = config.disableAutoBanner;
  dto.disableAutoBannerTimeouts = config.disableAutoBannerTimeouts;
  dto.disableInterstitial = config.disableInterstitial;
  dto.customNotificationRequest = config.customNotificationRequest;
  dto.playerId = config.playerId;
  return dto;
}

nlohmann::ordered_json YorvoKitConfigDTO::ToJson() { return QVJsonWriter::Write(*this); }

}  // namespace YorvoKitInternal
