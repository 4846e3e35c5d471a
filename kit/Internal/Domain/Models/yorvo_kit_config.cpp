/*
 * Takes the starting override language from the localization service each time a configuration is
 * constructed.
 */
#include "kit/Internal/Domain/Models/yorvo_kit_config.hpp"

#include "kit/Internal/Services/qv_localization_service.hpp"

namespace YorvoKitInternal {

YorvoKitConfig::YorvoKitConfig() : overrideSystemLanguage(QVLocalizationService::Instance().GetOverrideLanguage()) {}

}  // namespace YorvoKitInternal
