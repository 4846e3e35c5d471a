/*
 * Seeds overrideSystemLanguage from the localization service, which takes precedence over the
 * header's Unknown initialiser.
 */
#include "kit/config/yorvo_kit_config.hpp"

#include "kit/services/qv_localization_service.hpp"

namespace YorvoKitInternal {

YorvoKitConfig::YorvoKitConfig() : overrideSystemLanguage(QVLocalizationService::Instance().GetOverrideLanguage()) {}

}  // namespace YorvoKitInternal
