/*
 * Translates between language values, their names and locale texts by linear search in two
 * constant tables. One table serves both name directions, so a name written by SystemLanguageName
 * reads back as the same value. A locale is first cut down to its leading language code; Chinese
 * is then settled by region or script, other codes by the second table. A search that finds
 * nothing ends in Unknown, not in an error.
 */
#include "engine/core/system_language.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
// The size must equal the number of rows. A larger one would compile and fill the tail with
// value-initialised pairs, which read as Afrikaans with an empty name.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 44> kNames{{
    {SystemLanguage::Afrikaans, "Afrikaans"}, {SystemLanguage::Arabic, "Arabic"}, {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"}, {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"}, {SystemLanguage::Chinese, "Chinese"}, {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"}, {SystemLanguage::Dutch, "Dutch"}, {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"}, {SystemLanguage::Faroese, "Faroese"}, {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"}, {SystemLanguage::German, "German"}, {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"}, {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"}, {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"}, {SystemLanguage::Japanese, "Japanese"}, {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"}, {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"}, {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"}, {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"}, {SystemLanguage::Slovenian, "Slovenian"}, {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"}, {SystemLanguage::Thai, "Thai"}, {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"}, {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"}, {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Unknown, "Unknown"},
}};

// Several codes may share a language, as "nb" and "no" do for Norwegian. Keys are lower case and
// compared exactly, so "EN_us" finds nothing.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 42> kLocales{{
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi}, {"zh", SystemLanguage::ChineseSimplified},
}};
}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
  for (auto& [l, n] : kNames) {
    if (l == language) return n;
  }
  // Each enumerator has its own row, so this is reached only by a number cast to the enum from
  // outside its range.
  return "Unknown";
}

// The match is exact: "english" gives Unknown, the same answer as the name "Unknown" itself.
SystemLanguage SystemLanguageFromName(std::string_view name) {
  for (auto& [l, n] : kNames) {
    if (n == name) return l;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // "pt_BR.UTF-8" is cut at the first separator to "pt". With no separator the search gives npos
  // and substr keeps the whole text, so "ja" works too.
  std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
  if (code == "zh") {
    // The whole locale is searched, so "zh_TW.UTF-8" and "zh-Hant-MO" are both traditional. Bare
    // "zh" and "zh_CN" are simplified.
    bool traditional = locale.find("TW") != std::string_view::npos || locale.find("HK") != std::string_view::npos ||
                       locale.find("Hant") != std::string_view::npos;
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  for (auto& [c, l] : kLocales) {
    if (c == code) return l;
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
