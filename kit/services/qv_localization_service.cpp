/*
 * Looks up the kit's texts in two tables, remote and local, and fills in their placeholders. Both
 * tables are read by ParseTable and replaced as a whole, never merged with their former content.
 * GetLocalizedMessage takes the language from CurrentLanguageCode, searches through Find, widens
 * the search step by step and formats what it found. Failures to load or read a table are reported
 * and leave the former texts in use.
 */
#include "kit/services/qv_localization_service.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/preferences.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/util/yorvo_kit_language_converter.hpp"
#include "kit/util/qv_composite_format.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

QVLocalizationService& QVLocalizationService::Instance() {
  static QVLocalizationService instance;
  return instance;
}

bool QVLocalizationService::ParseTable(const std::string& json, Table& out, std::string& error) {
  auto parsed = QVUtils::ParseJson(json, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Built aside and moved into `out` only at the end, so one bad entry rejects the whole table and
  // the texts in use stay complete.
  Table table;
  for (const auto& [language, texts] : parsed.items()) {
    if (!texts.is_object()) {
      error = "language " + language + " is not an object";
      return false;
    }
    for (const auto& [code, text] : texts.items()) {
      if (!text.is_string()) {
        error = language + "." + code + " is not a text";
        return false;
      }
      // The language entry is made by its first text, so a language with an empty object does not
      // appear in the table.
      table[language][code] = text.get<std::string>();
    }
  }
  out = std::move(table);
  return true;
}

void QVLocalizationService::SetRemoteLocalizations(const std::string& json) {
  std::string error;
  if (!ParseTable(json, remote_, error)) {
    QVUtils::HandleError("[QVLocalizationService] Remote localizations do not read: " + error);
  }
}

std::string QVLocalizationService::CurrentLanguageCode() {
  YorvoKitLanguage language = GetOverrideLanguage();
  // The override wins over the device's language. Without a running world the device is not asked,
  // and the converter is given Unknown.
  if (language == YorvoKitLanguage::Unknown && engine::World::TryCurrent()) {
    language = YorvoKitLanguageConverter::FromSystemLanguage(engine::Application::GetSystemLanguage());
  }
  return YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(language);
}

const std::string* QVLocalizationService::Find(const std::string& language, const std::string& code) const {
  // Remote comes first, but the choice is made for each code: a code missing from the remote table
  // is still found in the local one. The returned pointer goes into the table, so it must not be
  // kept past a reload or Reset.
  for (const Table* table : {&remote_, &local_}) {
    auto lang = table->find(language);
    if (lang == table->end()) continue;
    auto text = lang->second.find(code);
    if (text != lang->second.end()) return &text->second;
  }
  return nullptr;
}

std::string QVLocalizationService::GetLocalizedMessage(const std::string& code, const std::string& val1,
                                                       const std::string& val2, const std::string& val3,
                                                       const std::string& val4, const std::string& val5) {
  // Language counts before source. If the current language is "de", a local "de" text is used even
  // when the remote table has the code in "en".
  const std::string* text = Find(CurrentLanguageCode(), code);
  if (!text) text = Find("en", code);
  if (!text) {
    // Last resort: the first language holding the code, in the map's sorted order, with all remote
    // languages tried before local ones.
    for (const Table* table : {&remote_, &local_}) {
      for (const auto& [language, texts] : *table) {
        if (auto it = texts.find(code); it != texts.end()) {
          text = &it->second;
          break;
        }
      }
      if (text) break;
    }
  }
  if (!text) {
    YorvoKitDebug::LogWarning("[QVLocalizationService] GetLocalizedMessage Key '" + code +
                              "' not found in any localization. Returning original code.");
    return code;
  }
  // All five values are passed even when the caller gave fewer, so a "{3}" without a value is
  // filled with an empty text.
  const QVCompositeFormat::Argument values[] = {val1, val2, val3, val4, val5};
  try {
    return QVCompositeFormat::Format(*text, values);
  } catch (const QVCompositeFormatError&) {
    return *text;  // a text with braces of its own is shown as it stands
  }
}

void QVLocalizationService::Reset() {
  local_.clear();
  remote_.clear();
}

YorvoKitLanguage QVLocalizationService::GetOverrideLanguage() {
  // A configuration may be made before any world runs; there is no preference store then.
  if (!engine::World::TryCurrent()) return YorvoKitLanguage::Unknown;
  // Failures derived from std::exception, in the store or in parsing the saved name, count as no
  // override, so the device's language is used.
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
