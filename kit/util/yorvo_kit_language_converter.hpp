#pragma once
// Language codes of the kit: ISO 639-1 two-letter codes, with "zh-Hans" and "zh-Hant" for the two
// written forms of Chinese. A language without a code (Unknown) counts as English.

#include <string>
#include <string_view>

#include "engine/core/system_language.hpp"
#include "kit/config/yorvo_kit_language.hpp"

namespace YorvoKitInternal {

class YorvoKitLanguageConverter {
 public:
  static std::string ConvertFromYorvoKitLanguage(YorvoKitLanguage language);
  // The language of a saved text: its name ("Russian") or its code ("ru"), either in any case;
  // Unknown for anything else.
  static YorvoKitLanguage Parse(std::string_view text);
  // The kit's language for the device's system language.
  static YorvoKitLanguage FromSystemLanguage(engine::SystemLanguage language);
  static std::string_view Name(YorvoKitLanguage language);
};

}  // namespace YorvoKitInternal
