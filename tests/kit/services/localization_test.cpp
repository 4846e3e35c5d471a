// The kit's texts and language codes: lookup in the current language with English and any language
// behind it, remote texts over local ones, filled places, the code itself for a text nobody has, and
// the fixed table of language codes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/storage/preferences.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/util/yorvo_kit_language_converter.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::QVLocalizationService;
using YorvoKitInternal::YorvoKitLanguage;
using YorvoKitInternal::YorvoKitLanguageConverter;

namespace {

// Checks how QVLocalizationService picks a text and how YorvoKitLanguageConverter maps languages,
// codes and names. Inputs come from three places that a test fills before asking: the device
// language in world_, the saved override in Preferences, and JSON handed to
// SetRemoteLocalizations. The two tables run one test per row, and the single tests cover
// start-up, shipped texts and bad data. Texts are read through the service itself or through
// QVManager, which gives the same remote text once one is set.
struct LookupCase {
  const char* name;
  engine::SystemLanguage device;
  const char* code;
  const char* expected;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; a failing
// row is then shown by name instead of as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class Localization : public kittest::KitFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Localization, FindsTheTextOfTheCode) {
  // The device language must be set before the lookup, which starts from it.
  world_.App().info.systemLanguage = GetParam().device;
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // Each row gets the same texts. "only_en" and "only_de" exist in a single language, so a match
  // shows which fallback step was reached.
  QVLocalizationService::Instance().SetRemoteLocalizations(
      R"({"en":{"greet":"Hello {0}, {1}!","only_en":"English"},
          "ru":{"greet":"Привет {0}, {1}!"},
          "de":{"only_de":"Deutsch","braces":"{x}","wide":"[{0,1000000}]","padded":"[{1,-4}]"}})");
  // Both arguments go to every row; a text with no places, such as "English", leaves them unused.
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage(GetParam().code, "Ann", "Bob"), GetParam().expected);
}

// With a French device, "only_de" is in neither French nor English, so the German text is taken.
// For "padded", "[{1,-4}]" puts "Bob" at the left of four columns, giving "[Bob ]". A width of
// 1000000 is refused and the text comes back unfilled, so a remote text cannot demand a huge
// string.
const LookupCase kLookups[] = {
    {"DeviceLanguage", engine::SystemLanguage::Russian, "greet", "Привет Ann, Bob!"},
    {"EnglishBehind", engine::SystemLanguage::Russian, "only_en", "English"},
    {"AnyLanguageLast", engine::SystemLanguage::French, "only_de", "Deutsch"},
    {"UnknownDeviceLanguageIsEnglish", engine::SystemLanguage::Unknown, "greet", "Hello Ann, Bob!"},
    {"TextWithBracesOfItsOwn", engine::SystemLanguage::German, "braces", "{x}"},
    {"HugeWidthIsRefusedAndShownAsItStands", engine::SystemLanguage::German, "wide", "[{0,1000000}]"},
    {"SmallWidthPads", engine::SystemLanguage::German, "padded", "[Bob ]"},
    {"NoTextAnywhere", engine::SystemLanguage::English, "zarn_missing", "zarn_missing"},
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, Localization, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

// For tests without a table row; the fixture above carries a parameter that only TEST_P supplies.
class LocalizationService : public kittest::KitFixture {};

TEST_F(LocalizationService, ACodeNobodyHasIsAnsweredWithTheWarning) {
  // The warning goes through the kit's own log, which writes nothing until this flag is set.
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage("zarn_soon"), "zarn_soon");
  EXPECT_EQ(log_.Count("[YorvoKit Tarnell]: [QVLocalizationService] GetLocalizedMessage Key 'zarn_soon' not found in "
                       "any localization. Returning original code."),
            1);
}

TEST_F(LocalizationService, RemoteTextsThatDoNotReadAreReportedAndIgnored) {
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"a":"A"}})");
  // Valid JSON, but the text is a number. Neither this nor the unreadable text after it may wipe
  // out the "A" already stored.
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"a":5}})");
  QVLocalizationService::Instance().SetRemoteLocalizations("not json");
  EXPECT_EQ(QVLocalizationService::Instance().GetLocalizedMessage("a"), "A");
}

// One saved preference, the language it is read as, and the code that start-up then sends to the
// native side.
struct OverrideCase {
  const char* name;
  const char* saved;  // nullptr: no preference
  YorvoKitLanguage language;
  const char* code;   // what the start-up message says
};
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

class LanguageOverride : public kittest::KitFixture, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(LanguageOverride, IsReadFromTheDevicePreference) {
  // Saved before the kit starts, because the start-up message carries it. A null leaves the key
  // unset, which is not the same as saving an empty text.
  if (GetParam().saved) engine::Preferences::SetString(QVLocalizationService::kOverrideLanguageKey, GetParam().saved);
  EXPECT_EQ(QVLocalizationService::Instance().GetOverrideLanguage(), GetParam().language);
  auto& lib = Library();
  auto config = StartKit();
  EXPECT_EQ(config->overrideSystemLanguage, GetParam().language);
  // The message is argument 0 of the first native call; at() throws if that call was never made,
  // so the test fails instead of reading past the end.
  auto message = nlohmann::json::parse(lib.CallsOf("initIfNeeded").at(0).args.Get<std::string>(0));
  EXPECT_EQ(message["overrideSystemLanguage"], GetParam().code);
}

// A preference may be a language's name or its code. "klingon" is neither, so it reads as Unknown,
// and Unknown is sent as "en".
const OverrideCase kOverrides[] = {
    {"NoneSaved", nullptr, YorvoKitLanguage::Unknown, "en"},
    {"ByName", "Russian", YorvoKitLanguage::Russian, "ru"},
    {"ByCode", "de", YorvoKitLanguage::German, "de"},
    {"SimplifiedChinese", "zh-Hans", YorvoKitLanguage::ChineseSimplified, "zh-Hans"},
    {"NotALanguage", "klingon", YorvoKitLanguage::Unknown, "en"},
};

INSTANTIATE_TEST_SUITE_P(Table, LanguageOverride, ::testing::ValuesIn(kOverrides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationService, LocalTextsAreLoadedAtInitInTheDevicesOrTheOverrideLanguage) {
  world_.App().info.systemLanguage = engine::SystemLanguage::Russian;
  Library();
  StartKit();
  EXPECT_EQ(YorvoKitInternal::QVManager::Instance().GetLocalizedString("zarn_noad_reward_popup"), "Без рекламы {duration_m} мин");
  // The override takes effect at the next lookup without another start: the same code now answers
  // in English although the device is still Russian. The named place "{duration_m}" stays in the
  // text, as no value is given for it.
  engine::Preferences::SetString(QVLocalizationService::kOverrideLanguageKey, "English");
  EXPECT_EQ(YorvoKitInternal::QVManager::Instance().GetLocalizedString("zarn_noad_reward_popup"), "No ads for {duration_m} min");
  // A remote text wins over the local one.
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"zarn_noad_reward_popup":"Ad-free"}})");
  EXPECT_EQ(YorvoKitInternal::QVManager::Instance().GetLocalizedString("zarn_noad_reward_popup"), "Ad-free");
}

TEST_F(LocalizationService, TheShippedTextsHoldEveryRewardCode) {
  QVLocalizationService::Instance().InitializeLocalGameMessages();
  for (const char* code : {"zarn_soft_reward_popup", "zarn_hard_reward_popup", "zarn_skip_reward_popup",
                           "zarn_banner_reward_popup", "zarn_noad_reward_popup", "zarn_custom_reward_popup",
                           "zarn_lootbox_reward_popup", "zarn_empty_reward_popup"}) {
    // A code without a text is answered with the code itself, so getting anything else proves that
    // a text was found.
    EXPECT_NE(QVLocalizationService::Instance().GetLocalizedMessage(code), code);
  }
}

TEST_F(LocalizationService, MissingLocalTextsAreReported) {
  // The root must be moved before the local texts are loaded, or the shipped ones would be found.
  engine::Resources::SetContentRoot(folder_);  // a store without the kit's texts
  Library();
  YorvoKitInternal::QVManager::Instance();
  QVLocalizationService::Instance().InitializeLocalGameMessages();
  auto reports = Events("qv_tarnell_exception");
  ASSERT_EQ(reports.size(), 1u);
  // The message travels as argument 5 of the native event call.
  EXPECT_EQ(reports[0].args.Get<std::string>(5),
            "[QVLocalizationService] Local localizations not found: YorvoKit/yorvokit_localizations");
}

TEST(LanguageConverter, HasFortyThreeDistinctCodesAndEnglishForTheRest) {
  std::set<std::string> codes;
  // Walks the enum by number with both ends included, so a language declared outside this span is
  // not checked here.
  for (int i = static_cast<int>(YorvoKitLanguage::Afrikaans); i <= static_cast<int>(YorvoKitLanguage::Hindi); ++i) {
    codes.insert(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(static_cast<YorvoKitLanguage>(i)));
  }
  // The set drops duplicates, so two languages sharing a code would make it smaller.
  EXPECT_EQ(codes.size(), 43u);
  for (const auto& code : codes) {
    EXPECT_TRUE(code.size() == 2 || code == "zh-Hans" || code == "zh-Hant") << code;
  }
  EXPECT_EQ(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(YorvoKitLanguage::Unknown), "en");
}

TEST(LanguageConverter, KnownCodesAndSavedTexts) {
  struct {
    YorvoKitLanguage language;
    const char* code;
  } table[] = {{YorvoKitLanguage::English, "en"}, {YorvoKitLanguage::Russian, "ru"},
               {YorvoKitLanguage::Chinese, "zh"}, {YorvoKitLanguage::ChineseSimplified, "zh-Hans"},
               {YorvoKitLanguage::ChineseTraditional, "zh-Hant"}, {YorvoKitLanguage::Japanese, "ja"},
               {YorvoKitLanguage::Ukrainian, "uk"}, {YorvoKitLanguage::Hebrew, "he"}};
  // Each row is tried three ways: language to code, code back to language, and name back to
  // language.
  for (const auto& row : table) {
    EXPECT_EQ(YorvoKitLanguageConverter::ConvertFromYorvoKitLanguage(row.language), row.code);
    EXPECT_EQ(YorvoKitLanguageConverter::Parse(row.code), row.language) << row.code;
    EXPECT_EQ(YorvoKitLanguageConverter::Parse(YorvoKitLanguageConverter::Name(row.language)), row.language);
  }
  // Parsing ignores case for names and codes alike, and an unknown or empty text gives Unknown
  // instead of an error.
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("RUSSIAN"), YorvoKitLanguage::Russian);
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("ZH-hans"), YorvoKitLanguage::ChineseSimplified);
  EXPECT_EQ(YorvoKitLanguageConverter::Parse("Klingon"), YorvoKitLanguage::Unknown);
  EXPECT_EQ(YorvoKitLanguageConverter::Parse(""), YorvoKitLanguage::Unknown);
  EXPECT_EQ(YorvoKitLanguageConverter::FromSystemLanguage(engine::SystemLanguage::ChineseTraditional),
            YorvoKitLanguage::ChineseTraditional);
  // Unknown stays Unknown at this step; it turns into "en" when a code is asked for.
  EXPECT_EQ(YorvoKitLanguageConverter::FromSystemLanguage(engine::SystemLanguage::Unknown), YorvoKitLanguage::Unknown);
}

}  // namespace
