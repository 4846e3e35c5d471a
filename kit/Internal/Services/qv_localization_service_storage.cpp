#include "kit/Internal/Services/qv_localization_service.hpp"

namespace YorvoKitInternal {

YorvoKitLanguage QVLocalizationService::GetOverrideLanguage() { return YorvoKitLanguage::Unknown; }

void QVLocalizationService::InitializeLocalGameMessages() {}

}  // namespace YorvoKitInternal
