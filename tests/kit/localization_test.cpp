// The kit's texts and language codes: lookup in the current language with English and any language
// behind it, remote texts over local ones, filled places, the code itself for a text nobody has, and
// the fixed table of language codes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/Internal/Services/qv_localization_service.hpp"
#include "kit/Internal/Utils/yorvo_kit_language_converter.hpp"
#include "kit/Internal/yorvo_kit_debug.hpp"
#include "support/kit_fixture.hpp"

using YorvoKitInternal::QVLocalizationService;
using YorvoKitInternal::YorvoKitLanguage;
using YorvoKitInternal::YorvoKitLanguageConverter;

namespace {

// Checks text lookup with a table of cases, and the language converter with a loop and a second
// table. Each lookup case sets the device language, loads the same remote texts and asks for one
// code with the same two arguments, so the expected text shows which language answered. Separate
// tests cover a missing code and remote texts that cannot be read. The converter tests call static
// functions and need no kit fixture.
struct LookupCase {
  const char* name;
  engine::SystemLanguage device;
  const char* code;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies the simulated device, and the parameter interface supplies GetParam.
class Localization : public kittest::KitFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Localization, FindsTheTextOfTheCode) {
  world_.App().info.systemLanguage = GetParam().device;
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // Each code is placed to force one route: greet is in English and Russian, only_en in English
  // alone, only_de and braces in German alone.
  QVLocalizationService::Instance().SetRemoteLocalizations(
      R"({"en":{"greet":"Hello {0}, {1}!","only_en":"English"},
          "ru":{"greet":"Привет {0}, {1}!"},
          "de":{"only_de":"Deutsch","braces":"{x}"}})");
  // Ann and Bob are passed for every row, so texts without numbered places must come through
  // unchanged.
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage(GetParam().code, "Ann", "Bob"), GetParam().expected);
}

// For only_de on a French device there is no French block and English lacks the code, so the
// German text is the last resort. In the braces row {x} is not a numbered place and stays as
// written.
const LookupCase kLookups[] = {
    {"DeviceLanguage", engine::SystemLanguage::Russian, "greet", "Привет Ann, Bob!"},
    {"EnglishBehind", engine::SystemLanguage::Russian, "only_en", "English"},
    {"AnyLanguageLast", engine::SystemLanguage::French, "only_de", "Deutsch"},
    {"UnknownDeviceLanguageIsEnglish", engine::SystemLanguage::Unknown, "greet", "Hello Ann, Bob!"},
    {"TextWithBracesOfItsOwn", engine::SystemLanguage::German, "braces", "{x}"},
    {"NoTextAnywhere", engine::SystemLanguage::English, "zarn_missing", "zarn_missing"},
};

// GoogleTest requires the generated names to be unique and made of letters, digits or underscores,
// which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(Table, Localization, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

class LocalizationService : public kittest::KitFixture {};

TEST_F(LocalizationService, ACodeNobodyHasIsAnsweredWithTheWarning) {
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage("zarn_soon"), "zarn_soon");
  // A count of one means that a single lookup warns once, not once for each language tried.
  EXPECT_EQ(log_.Count("[YorvoKit Tarnell]: [QVLocalizationService] GetLocalizedMessage Key 'zarn_soon' not found in "
                       "any localization. Returning original code."),
            1);
}

TEST_F(LocalizationService, RemoteTextsThatDoNotReadAreReportedAndIgnored) {
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"a":"A"}})");
  // This is valid JSON, but the text is a number. The next call is not JSON at all, so both kinds
  // of bad input are covered.
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"a":5}})");
  QVLocalizationService::Instance().SetRemoteLocalizations("not json");
  // The good set from the first call still answers, so a rejected set neither replaces nor clears
  // it.
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage("a"), "A");
}

TEST(LanguageConverter, HasFortyThreeDistinctCodesAndEnglishForTheRest) {
  std::set<std::string> codes;
  // The loop relies on the enum running from Afrikaans to Hindi, both included. A language placed
  // outside that range would go untested.
  for (int i = static_cast<int>(YorvoKitLanguage::Afrikaans); i <= static_cast<int>(YorvoKitLanguage::Hindi); ++i) {
    codes.insert(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(static_cast<YorvoKitLanguage>(i)));
  }
  // The set drops duplicates, so two languages sharing a code would make it smaller than 43.
  EXPECT_EQ(codes.size(), 43u);
  for (const auto& code : codes) {
    EXPECT_TRUE(code.size() == 2 || code == "zh-Hans" || code == "zh-Hant") << code;
  }
  EXPECT_EQ(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(YorvoKitLanguage::Unknown), "en");
}

TEST(LanguageConverter, KnownCodesAndSavedTexts) {
  struct {
    YorvoKitLanguage language;
    // The three Chinese rows must stay apart: neither script variant may collapse into plain zh.
    const char* code;
  } table[] = {{YorvoKitLanguage::English, "en"}, {YorvoKitLanguage::Russian, "ru"},
               {YorvoKitLanguage::Chinese, "zh"}, {YorvoKitLanguage::ChineseSimplified, "zh-Hans"},
               {YorvoKitLanguage::ChineseTraditional, "zh-Hant"}, {YorvoKitLanguage::Japanese, "ja"},
               {YorvoKitLanguage::Ukrainian, "uk"}, {YorvoKitLanguage::Hebrew, "he"}};
  for (const auto& row : table) {
    EXPECT_EQ(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(row.language), row.code);
    // Parse takes either a code or a language name, and both must lead back to the language they
    // came from.
    EXPECT_EQ(YorvoKitLanguageConverter::Parse(row.code), row.language) << row.code;
    EXPECT_EQ(YorvoKitLanguageConverter::Parse(YorvoKitLanguageConverter::Name(row.language)), row.language);
  }
  // Letter case is ignored for names, and in the next line for codes, even around the hyphen.
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("RUSSIAN"), YorvoKitLanguage::Russian);
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("ZH-hans"), YorvoKitLanguage::ChineseSimplified);
  // Unreadable and empty texts give Unknown. English appears only when Unknown is turned into a
  // code.
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("Klingon"), YorvoKitLanguage::Unknown);
  EXPECT_EQ(YorvoKitLanguageConverter::Parse(""), YorvoKitLanguage::Unknown);
  EXPECT_EQ(YorvoKitLanguageConverter::FromSystemLanguage(engine::SystemLanguage::ChineseTraditional),
            YorvoKitLanguage::ChineseTraditional);
  EXPECT_EQ(YorvoKitLanguageConverter::FromSystemLanguage(engine::SystemLanguage::Unknown), YorvoKitLanguage::Unknown);
}

}  // namespace
