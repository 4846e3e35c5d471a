/*
 * Translates between the kit's language value, its English name, its code and the engine's system
 * language, with one constant table serving every direction. Each lookup scans the rows from the
 * top and returns the first match, so a new language needs one row and the array size raised with
 * it. A language without a row becomes Unknown when a language is asked for, and "en" when a code
 * is.
 */
#include "kit/util/yorvo_kit_language_converter.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace YorvoKitInternal {

namespace {

// The name and code point at string literals, so they stay valid for the whole run and can be
// handed out without a copy.
struct Entry {
  YorvoKitLanguage language;
  const char* name;
  const char* code;
  engine::SystemLanguage system;
};

using L = YorvoKitLanguage;
using S = engine::SystemLanguage;

// The fixed table: 43 languages with a code. Serbo-Croatian keeps its ISO 639-1 code "sh".
constexpr std::array<Entry, 43> kTable{{
    {L::Afrikaans, "Afrikaans", "af", S::Afrikaans},
    {L::Arabic, "Arabic", "ar", S::Arabic},
    {L::Basque, "Basque", "eu", S::Basque},
    {L::Belarusian, "Belarusian", "be", S::Belarusian},
    {L::Bulgarian, "Bulgarian", "bg", S::Bulgarian},
    {L::Catalan, "Catalan", "ca", S::Catalan},
    {L::Chinese, "Chinese", "zh", S::Chinese},
    {L::Czech, "Czech", "cs", S::Czech},
    {L::Danish, "Danish", "da", S::Danish},
    {L::Dutch, "Dutch", "nl", S::Dutch},
    {L::English, "English", "en", S::English},
    {L::Estonian, "Estonian", "et", S::Estonian},
    {L::Faroese, "Faroese", "fo", S::Faroese},
    {L::Finnish, "Finnish", "fi", S::Finnish},
    {L::French, "French", "fr", S::French},
    {L::German, "German", "de", S::German},
    {L::Greek, "Greek", "el", S::Greek},
    {L::Hebrew, "Hebrew", "he", S::Hebrew},
    {L::Hungarian, "Hungarian", "hu", S::Hungarian},
    {L::Icelandic, "Icelandic", "is", S::Icelandic},
    {L::Indonesian, "Indonesian", "id", S::Indonesian},
    {L::Italian, "Italian", "it", S::Italian},
    {L::Japanese, "Japanese", "ja", S::Japanese},
    {L::Korean, "Korean", "ko", S::Korean},
    {L::Latvian, "Latvian", "lv", S::Latvian},
    {L::Lithuanian, "Lithuanian", "lt", S::Lithuanian},
    {L::Norwegian, "Norwegian", "no", S::Norwegian},
    {L::Polish, "Polish", "pl", S::Polish},
    {L::Portuguese, "Portuguese", "pt", S::Portuguese},
    {L::Romanian, "Romanian", "ro", S::Romanian},
    {L::Russian, "Russian", "ru", S::Russian},
    {L::SerboCroatian, "SerboCroatian", "sh", S::SerboCroatian},
    {L::Slovak, "Slovak", "sk", S::Slovak},
    {L::Slovenian, "Slovenian", "sl", S::Slovenian},
    {L::Spanish, "Spanish", "es", S::Spanish},
    {L::Swedish, "Swedish", "sv", S::Swedish},
    {L::Thai, "Thai", "th", S::Thai},
    {L::Turkish, "Turkish", "tr", S::Turkish},
    {L::Ukrainian, "Ukrainian", "uk", S::Ukrainian},
    {L::Vietnamese, "Vietnamese", "vi", S::Vietnamese},
    {L::ChineseSimplified, "ChineseSimplified", "zh-Hans", S::ChineseSimplified},
    {L::ChineseTraditional, "ChineseTraditional", "zh-Hant", S::ChineseTraditional},
    {L::Hindi, "Hindi", "hi", S::Hindi},
}};

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes no end for the second text and would
  // read past a shorter one. The casts are needed since std::tolower is undefined for a negative
  // char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns a pointer into the table, or null for a language without a row such as Unknown, so
// callers choose their own fallback.
const Entry* Find(YorvoKitLanguage language) {
  for (const auto& e : kTable) {
    if (e.language == language) return &e;
  }
  return nullptr;
}

}  // namespace

std::string YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(YorvoKitLanguage language) {
  const Entry* e = Find(language);
  return e ? e->code : "en";
}

YorvoKitLanguage YorvoKitLanguageConverter::Parse(std::string_view text) {
  for (const auto& e : kTable) {
    // The whole text has to match: "ZH-HANS" passes over the "zh" row because the lengths differ
    // and ends at ChineseSimplified, while "zh-CN" matches no row and gives Unknown.
    if (SameText(text, e.name) || SameText(text, e.code)) return e.language;
  }
  return YorvoKitLanguage::Unknown;
}

YorvoKitLanguage YorvoKitLanguageConverter::FromSystemLanguage(engine::SystemLanguage language) {
  for (const auto& e : kTable) {
    // A system language with no row gives Unknown, which ConvertFromYorvoKitLanguage then turns
    // into "en".
    if (e.system == language) return e.language;
  }
  return YorvoKitLanguage::Unknown;
}

std::string_view YorvoKitLanguageConverter::Name(YorvoKitLanguage language) {
  const Entry* e = Find(language);
  // Returning a view is fine here because both the table names and "Unknown" are literals. Parse
  // reads each of these names back to the same language, "Unknown" included, as it matches no row.
  return e ? e->name : "Unknown";
}

}  // namespace YorvoKitInternal
