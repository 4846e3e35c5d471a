#pragma once
// The kit's texts by localization code: local texts shipped in the resource store
// ("YorvoKit/yorvokit_localizations", one table of code -> text per language code) and remote ones
// the native side delivers in the same form, which win over the local ones. The language is the one
// saved as the override in the device preferences, else the device's. Main thread only.

#include <map>
#include <string>

#include "kit/config/yorvo_kit_language.hpp"

namespace YorvoKitInternal {

class QVLocalizationService {
 public:
  static constexpr const char* kOverrideLanguageKey = "YORVOKIT_TARNELL_OVERRIDE_SYSTEM_LANGUAGES";
  static constexpr const char* kLocalTextsPath = "YorvoKit/yorvokit_localizations";

  static QVLocalizationService& Instance();

  // The language saved under the override preference (its name or its code); Unknown when there is
  // none, it is not a language, or no preference store is available.
  YorvoKitLanguage GetOverrideLanguage();
  // Loads the local texts from the resource store; a missing or broken file is reported.
  void InitializeLocalGameMessages();
  // The remote texts ("onLocalizationsUpdated"); a text that does not read is reported and ignored.
  void SetRemoteLocalizations(const std::string& json);

  // The text of `code` in the current language (else English, else any language), with "{0}".."{4}"
  // filled with the values. A code that no localization holds answers the code itself with the kit
  // warning "[QVLocalizationService] GetLocalizedMessage Key '<code>' not found in any localization.
  // Returning original code.".
  std::string GetLocalizedMessage(const std::string& code, const std::string& val1 = {}, const std::string& val2 = {},
                                  const std::string& val3 = {}, const std::string& val4 = {},
                                  const std::string& val5 = {});

  // The language code the texts are looked up in.
  std::string CurrentLanguageCode();

  void Reset();

 private:
  using Table = std::map<std::string, std::map<std::string, std::string>>;  // language -> code -> text
  QVLocalizationService() = default;
  // Reads a table; false (and nothing changed) when the text is not one.
  static bool ParseTable(const std::string& json, Table& out, std::string& error);
  const std::string* Find(const std::string& language, const std::string& code) const;

  Table local_;
  Table remote_;
};

}  // namespace YorvoKitInternal
