// The localization service's reads of the device preferences and the resource store.
#include <exception>

#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/preferences.hpp"
#include "kit/Internal/Services/qv_localization_service.hpp"
#include "kit/Internal/Utils/qv_utils.hpp"
#include "kit/Internal/Utils/yorvo_kit_language_converter.hpp"

namespace YorvoKitInternal {

YorvoKitLanguage QVLocalizationService::GetOverrideLanguage() {
  // A configuration may be made before any world runs; there is no preference store then.
  if (!engine::World::TryCurrent()) return YorvoKitLanguage::Unknown;
  try {
    if (!engine::Preferences::HasKey(kOverrideLanguageKey)) return YorvoKitLanguage::Unknown;
    return YorvoKitLanguageConverter::Parse(engine::Preferences::GetString(kOverrideLanguageKey));
  } catch (const std::exception&) {
    return YorvoKitLanguage::Unknown;
  }
}

void QVLocalizationService::InitializeLocalGameMessages() {
  auto texts = engine::Resources::Load<engine::TextAsset>(kLocalTextsPath);
  if (!texts) {
    QVUtils::HandleError(std::string("[QVLocalizationService] Local localizations not found: ") + kLocalTextsPath);
    return;
  }
  std::string error;
  if (!ParseTable(std::string(texts->Text()), local_, error)) {
    QVUtils::HandleError("[QVLocalizationService] Local localizations do not read: " + error);
  }
}

}  // namespace YorvoKitInternal
