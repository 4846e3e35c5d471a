// The remote configuration: the game's settings before, with and without a delivered record, what
// each delivered text does (the ConfigInitialized table), the JSON reader's answers
// (TryDeserializeJson), and delivery from the native side as a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/config/remote_config.hpp"
#include "kit/records/in_play_revenue_data.hpp"
#include "kit/records/runtime_info.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using YorvoKitInternal::QVManager;
using YorvoKitInternal::QVUtils;
using YorvoKitInternal::RemoteConfigManager;
using YorvoKitInternal::YorvoKitDebug;

namespace {

// The record's defaults; the shipped remote configuration differs only in switching the promotion on.
void ExpectDefaults(const YorvoKitGameConfig& g, int yorvoPromoEnabled = 0) {
  // The helper for the element is checked beside its raw value, since the game may read either; 1
  // has to answer true.
  EXPECT_TRUE(g.IsMagnetPuzzleElement());
  EXPECT_EQ(g.MagnetPuzzleElement, 1);
  EXPECT_EQ(g.IndexLevelCollection, 0);
  EXPECT_EQ(g.CommonItemsCollectionIndex, 0);
  EXPECT_EQ(g.MaskCollectionIndex, 0);
  EXPECT_FALSE(g.IsShowMarketIconADS());
  EXPECT_EQ(g.yorvoPromoEnabled, yorvoPromoEnabled);
  EXPECT_EQ(g.yorvoPromoIdleTimeSecond, 2);
  EXPECT_FLOAT_EQ(g.other_param, 2.0f);
  EXPECT_EQ(g.some_param, 0);
  EXPECT_EQ(g.string_param, "");
}

class RemoteConfigTest : public kittest::KitFixture {
 public:
  // Hands the text straight to the manager, without the native library or a file, so its effect is
  // there when the call returns and no Step is needed for the configuration itself.
  void Apply(const std::string& json) { RemoteConfigManager::Instance().ConfigInitialized(json); }
};

// Both keep the kit log on (runtime.debug 1), so the lines of later deliveries are written.
const char* kFree = R"({"runtime":{"debug":1},"game_settings":{"MagnetPuzzleElement":0}})";
// Differs from kFree only in MagnetPuzzleElement. The record's default is also 1, so a 0 read back
// proves that kFree is in force, while a 1 alone cannot tell kMagnet from the defaults.
const char* kMagnet = R"({"runtime":{"debug":1},"game_settings":{"MagnetPuzzleElement":1}})";

TEST_F(RemoteConfigTest, GameConfigBeforeAnyDeliveryIsTheDefaultRecord) {
  // The game may ask for its settings at any time; before a delivery it gets a full default record
  // and not an error.
  ExpectDefaults(YorvoKit::gameConfig());
  EXPECT_FALSE(RemoteConfigManager::Instance().Initialized());
}

TEST_F(RemoteConfigTest, GameConfigOfADeliveryWithoutGameSettingsIsTheDefaultRecord) {
  Apply(R"({"runtime":{"inplay_type":3}})");
  ASSERT_TRUE(RemoteConfigManager::Instance().Initialized());
  // Shows that the delivery was really taken, so the defaults that follow come from the absent
  // section and not from a refused text.
  EXPECT_EQ(QVManager::Instance().GetRemoteConfig()->runtime.inplay_type, 3);
  ExpectDefaults(YorvoKit::gameConfig());
  // A null section counts as an absent one. An array in the same place is refused, as the table
  // below shows.
  Apply(R"({"game_settings":null})");
  ExpectDefaults(YorvoKit::gameConfig());
}

TEST_F(RemoteConfigTest, GameConfigReadsTheDeliveredSettings) {
  // Has one key the record does not know, which must be ignored and not refuse the delivery, and
  // leaves out others such as other_param.
  Apply(R"({"game_settings":{"MagnetPuzzleElement":0,"IndexLevelCollection":2,"ShowMarketIconADS":1,
            "yorvoPromoEnabled":1,"yorvoPromoIdleTimeSecond":5,"unknown_key":true}})");
  YorvoKitGameConfig g = YorvoKit::gameConfig();
  EXPECT_FALSE(g.IsMagnetPuzzleElement());
  EXPECT_EQ(g.IndexLevelCollection, 2);
  EXPECT_TRUE(g.IsShowMarketIconADS());
  EXPECT_EQ(g.yorvoPromoEnabled, 1);
  EXPECT_EQ(g.yorvoPromoIdleTimeSecond, 5);
  EXPECT_FLOAT_EQ(g.other_param, 2.0f);  // missing keys keep their defaults
}

TEST_F(RemoteConfigTest, TheShippedRemoteConfigurationHasEverySectionTheKitReads) {
  Apply(kittest::DefaultRemoteConfig());
  ASSERT_TRUE(RemoteConfigManager::Instance().Initialized());
  // Parses the text a second time because the kit's record cannot show a missing key: it would
  // just hold the default.
  auto json = nlohmann::json::parse(kittest::DefaultRemoteConfig());
  for (const char* section : {"ads_places", "ads_groups", "ads_settings", "runtime", "game_settings"}) {
    EXPECT_TRUE(json.contains(section)) << section;
  }
  for (const char* key : {"qv_interstitial_popup_enabled", "qv_interstitial_popup_delay", "inplay_id",
                          "inplay_ads_count", "inplay_refresh_timeout", "cross_refresh_timeout", "inplay_coef",
                          "cross_promo_base_url"}) {
    EXPECT_TRUE(json["ads_settings"].contains(key)) << key;
  }
  for (const char* key : {"debug", "fps_tag_enabled", "fps_tag_min_rate", "fps_tag_min_spikes", "yorvo_auth",
                          "inplay_type"}) {
    EXPECT_TRUE(json["runtime"].contains(key)) << key;
  }
  // The 1 is for yorvoPromoEnabled, the one setting in which the shipped text departs from the
  // record's defaults.
  ExpectDefaults(YorvoKit::gameConfig(), 1);
}

// ---- what each delivered text does ----

struct Delivery {
  std::string text;
  bool accepted;  // becomes the configuration
};

struct ConfigCase {
  const char* name;
  // Applied in order to one manager, so a later text can be checked against what an earlier one
  // left behind.
  std::vector<Delivery> deliveries;
  bool initialized;
  // Accepted deliveries after the first: the first one only initialises, so three accepted texts
  // give two updates.
  int updates;              // remoteConfigUpdated raised
  int magnet;               // game_settings.MagnetPuzzleElement afterwards
  const char* errorLine;    // a kit error line expected (or nullptr)
  int reports;              // "qv_tarnell_exception" events
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigInitialized : public RemoteConfigTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigInitialized, AppliesReportsOrKeeps) {
  const ConfigCase& c = GetParam();
  // Registers the library so that the reports have somewhere to go and Events can read them back.
  Library();
  // Needed for the kit's error lines. Each accepted text sets the flag again from its
  // runtime.debug, which is why the texts that come before a broken one carry debug 1.
  YorvoKitDebug::SetDebugFlag(true);
  int updates = 0;
  QVManager::Instance().Config()->remoteConfigUpdated += [&] { ++updates; };
  for (const auto& d : c.deliveries) {
    // Compares which configuration object is held and not its values, so "{}" counts as accepted
    // although it reads the same as the defaults.
    auto before = RemoteConfigManager::Instance().Config();
    Apply(d.text);
    EXPECT_EQ(RemoteConfigManager::Instance().Config() != before, d.accepted) << d.text;
  }
  // Reports travel through the main-thread dispatcher, so the event count is right only after a
  // frame.
  Step();
  EXPECT_EQ(RemoteConfigManager::Instance().Initialized(), c.initialized);
  EXPECT_EQ(updates, c.updates);
  EXPECT_EQ(YorvoKit::gameConfig().MagnetPuzzleElement, c.magnet);
  if (c.errorLine) EXPECT_EQ(log_.Count(c.errorLine), 1) << c.errorLine;
  EXPECT_EQ(Events("qv_tarnell_exception").size(), static_cast<std::size_t>(c.reports));
}

// A refused text takes one of two ways. If it does not begin with "{", as with "[1,2]" or even "
// {}", it is answered with "No data". If it does but fails to parse, or holds a value of the wrong
// type, the previous configuration is kept. In the magnet column 0 means kFree is in force and 1
// means kMagnet or the defaults; after kFree, kMagnet, kFree it is 0 again.
const ConfigCase kConfigCases[] = {
    {"EmptyText", {{"", false}}, false, 0, 1, "[YorvoKit Tarnell][Error]: [RemoteConfigManager] No data: ", 1},
    {"NotAnObject", {{"[1,2]", false}}, false, 0, 1, "[RemoteConfigManager] No data: [1,2]", 1},
    {"LeadingSpace", {{" {}", false}}, false, 0, 1, "[RemoteConfigManager] No data:  {}", 1},
    {"FirstDelivery", {{kFree, true}}, true, 0, 0, nullptr, 0},
    {"EmptyObject", {{"{}", true}}, true, 0, 1, nullptr, 0},
    {"SecondDeliveryRaisesUpdated", {{kFree, true}, {kMagnet, true}}, true, 1, 1, nullptr, 0},
    {"ThirdDeliveryRaisesAgain", {{kFree, true}, {kMagnet, true}, {kFree, true}}, true, 2, 0, nullptr, 0},
    {"BrokenFirstKeepsDefaults", {{"{\"game_settings\":", false}}, false, 0, 1,
     "[RemoteConfigManager] The remote configuration does not read; the previous one is kept", 1},
    {"BrokenLaterKeepsTheOld", {{kFree, true}, {"{ not json", false}}, true, 0, 0,
     "[RemoteConfigManager] The remote configuration does not read; the previous one is kept", 1},
    {"WrongValueTypeKeepsTheOld", {{kFree, true}, {R"({"runtime":{"debug":"yes"}})", false}}, true, 0, 0,
     "runtime.debug: expected an integer, got string", 1},
    {"WrongSectionTypeKeepsTheOld", {{kFree, true}, {R"({"game_settings":[1]})", false}}, true, 0, 0,
     "game_settings: expected an object, got array", 1},
};

INSTANTIATE_TEST_SUITE_P(Table, ConfigInitialized, ::testing::ValuesIn(kConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the kit log off (the default) a refused text still leaves one warning in the engine log, which
// names its size and not its content; the report carries no more than a short excerpt.
TEST_F(RemoteConfigTest, ARefusedTextIsOneEngineWarningAndAShortReport) {
  Library();
  (void)QVManager::Instance().Config();  // the kit's main-thread dispatcher, which carries the reports
  // 1 << 20 is 1048576 bytes, far more than any log line or report should carry.
  const std::string megabyte(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string text;
    // Only the length is compared, which is enough to tell an excerpt from the full text.
    std::size_t reported;  // size of the report's text
  };
  const std::string noData = "[RemoteConfigManager] No data: ";
  // A long text without a leading "{" is cut to kMaxReportedText bytes and followed by its full
  // size, while "[1,2]" goes whole as 5 bytes. NotJson starts with "{", so its report is the fixed
  // sentence with no excerpt. The Utf8 text is 255 + 2 + 1048576 = 1048833 bytes, a figure that
  // assumes a kMaxReportedText of 256 and has to change with it; its excerpt is 255 bytes because
  // the two-byte character does not fit.
  const Case cases[] = {
      {"NotAnObject", megabyte, noData.size() + RemoteConfigManager::kMaxReportedText + std::string("... (1048576 bytes)").size()},
      {"NotJson", "{" + megabyte, std::string("[RemoteConfigManager] The remote configuration does not read; the previous one is kept").size()},
      {"Short", "[1,2]", noData.size() + 5},
      // Cut on a character boundary: a two-byte character straddling the cut goes whole.
      {"Utf8", std::string(RemoteConfigManager::kMaxReportedText - 1, 'y') + "\xC3\xA9" + megabyte,
       noData.size() + RemoteConfigManager::kMaxReportedText - 1 + std::string("... (1048833 bytes)").size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so the warning count starts at zero and the first entry
    // belongs to this text.
    engine::ScopedLogCapture log;
    // Events pile up over the cases, so each one is measured against the count before it.
    std::size_t before = Events("qv_tarnell_exception").size();
    Apply(c.text);
    Step();
    // Stops here if there is no warning, because the next line reads the first entry.
    ASSERT_EQ(log.Warnings(), 1);
    const std::string warning = log.Entries().front().message;
    EXPECT_NE(warning.find("A remote configuration of " + std::to_string(c.text.size()) + " bytes was refused"), std::string::npos)
        << warning;
    // A fixed bound for texts of up to a megabyte, so the warning cannot be carrying their
    // content.
    EXPECT_LT(warning.size(), 200u);
    auto reports = Events("qv_tarnell_exception");
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back().args.Get<std::string>(5).size(), c.reported);
  }
  // None of the four texts was accepted, so the manager must still be waiting for its first
  // delivery.
  EXPECT_FALSE(RemoteConfigManager::Instance().Initialized());
}

TEST_F(RemoteConfigTest, ALeadingByteOrderMarkIsAccepted) {
  // The three bytes are the UTF-8 byte order mark. It has to be dropped before the first character
  // is tested, since anything else in front of "{", even a space, is refused.
  Apply("\xEF\xBB\xBF" + std::string(kMagnet));
  // This is the check that proves acceptance; the element's value of 1 would be the same with the
  // defaults.
  EXPECT_TRUE(RemoteConfigManager::Instance().Initialized());
  EXPECT_TRUE(YorvoKit::gameConfig().IsMagnetPuzzleElement());
  EXPECT_EQ(log_.Warnings(), 0);
}

TEST_F(RemoteConfigTest, RuntimeDebugSwitchesTheKitLogAndStartsTheDebugService) {
  Apply(R"({"runtime":{"debug":1}})");
  EXPECT_TRUE(YorvoKitDebug::DebugFlag());
  EXPECT_TRUE(YorvoKitInternal::DebugService::Instance().Started());
  // A later delivery can switch the log off again, so the flag follows the latest configuration
  // and does not stay on once set.
  Apply(R"({"runtime":{"debug":0}})");
  EXPECT_FALSE(YorvoKitDebug::DebugFlag());
  YorvoKitDebug::SetMasterOff(true);
  Apply(R"({"runtime":{"debug":2}})");
  EXPECT_FALSE(YorvoKitDebug::DebugFlag());  // the master switch wins
}

TEST_F(RemoteConfigTest, AFailingUpdateListenerDoesNotStopTheDebugSwitch) {
  // The first delivery raises no update, so one has to be in place before the listener below can
  // be reached.
  Apply(kFree);
  QVManager::Instance().Config()->remoteConfigUpdated +=
      std::function<void()>([] { throw std::runtime_error("listener broke"); });
  // The second delivery raises remoteConfigUpdated and so runs the throwing listener; the
  // exception must be caught and logged, not passed on to the caller.
  Apply(R"({"runtime":{"debug":1}})");
  EXPECT_TRUE(YorvoKitDebug::DebugFlag());
  EXPECT_EQ(log_.Count("remoteConfigUpdated listener exception: listener broke"), 1);
}

TEST_F(RemoteConfigTest, TheNativeSideDeliversAFileAndAMissingFileIsAnError) {
  InitAndWait();
  EXPECT_TRUE(RemoteConfigManager::Instance().Initialized());
  YorvoKitDebug::SetDebugFlag(true);
  // Goes the full way: the text is written to a file, its path is sent from the native thread, and
  // it is read on the next Step.
  Library().DeliverRemoteConfig(kFree);
  Step();
  EXPECT_FALSE(YorvoKit::gameConfig().IsMagnetPuzzleElement());
  Library().Emit("onRemoteConfigUpdated", engine::JavaArgs::Of("/no/such/file.json"));
  Library().Emit("onRemoteConfigUpdated", engine::JavaArgs::Of(""));
  Step();
  EXPECT_EQ(log_.Count("[OnRemoteConfigUpdated] file not found /no/such/file.json"), 1);
  // The text ends before the path, so it matches both lines: the one for /no/such/file.json and
  // the one for the empty path.
  EXPECT_EQ(log_.Count("[OnRemoteConfigUpdated] file not found "), 2);
  // kFree's 0 is still there, so neither failed delivery has replaced the configuration or reset
  // it to the defaults.
  EXPECT_FALSE(YorvoKit::gameConfig().IsMagnetPuzzleElement());
}

TEST_F(RemoteConfigTest, AConfigurationReadOnAnotherThreadIsAlwaysWhole) {
  // The kit's log reads runtime.debug from native threads while the main thread swaps configurations.
  std::atomic<bool> stop{false};
  // Counted on the reader thread and checked after the join, so the GoogleTest check itself runs
  // on the main thread.
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!stop) {
      // Config is taken once and both fields are read from it. Calling it twice could give two
      // different configurations and report a mismatch that is not a torn read.
      auto config = RemoteConfigManager::Instance().Config();
      // Every delivered text keeps segment equal to the length of hash. The default record must
      // fit this too, because the reader can run before the first Apply.
      if (static_cast<std::size_t>(config->runtime.segment) != config->runtime.hash.size()) ++torn;
      (void)RemoteConfigManager::Instance().RuntimeDebug();
    }
  });
  for (int i = 0; i < 200; ++i) {
    // For i = 7 the remainder is 2, so the text has segment 2 and hash "hh". Neighbouring
    // deliveries always differ, so a mix of two would break the rule.
    Apply(R"({"runtime":{"segment":)" + std::to_string(i % 5) + R"(,"hash":")" + std::string(i % 5, 'h') + "\"}}");
  }
  // Has to come before the join, or the reader would loop for ever.
  stop = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

// ---- the JSON reader ----

struct JsonCase {
  const char* name;
  std::string text;
  bool ok;
  // Kept apart from `ok` because empty text and null give no value and yet are no error; they
  // answer false without a line.
  bool errorLogged;
  std::string version;  // RuntimeInfo.version afterwards
};
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class TryDeserializeJson : public RemoteConfigTest, public ::testing::WithParamInterface<JsonCase> {};

TEST_P(TryDeserializeJson, AnswersWhetherAValueResulted) {
  const JsonCase& c = GetParam();
  YorvoKitDebug::SetDebugFlag(true);
  YorvoKitInternal::RuntimeInfo info;
  // A value that no case expects, so a reader that returns without touching the record is caught.
  info.version = "stale";
  EXPECT_EQ(QVUtils::TryDeserializeJson(c.text, info), c.ok);
  EXPECT_EQ(info.version, c.version);  // the type's default unless a value resulted
  EXPECT_EQ(log_.Count("Failed to deserialize RuntimeInfo: "), c.errorLogged ? 1 : 0);
  // The failing text is appended to the error line, so the log shows what could not be read.
  if (c.errorLogged) EXPECT_EQ(log_.Count(std::string(". Json: ") + c.text), 1);
}

// A number is accepted where text is expected, so 3 reads as "3", but an object is not. In
// NestedTooDeep the version comes first and is valid, and the result is still empty: the text is
// refused as a whole, and nothing read on the way is kept.
const JsonCase kJson[] = {
    {"Empty", "", false, false, ""},
    {"Null", "null", false, false, ""},
    {"EmptyObject", "{}", true, false, ""},
    {"Value", R"({"version":"2.1","deviceOs":"Android"})", true, false, "2.1"},
    {"NullFieldKeepsDefault", R"({"version":null})", true, false, ""},
    {"NumberReadsAsText", R"({"version":3})", true, false, "3"},
    {"Malformed", R"({"version":)", false, true, ""},
    {"Array", "[]", false, true, ""},
    {"Number", "5", false, true, ""},
    {"ObjectForText", R"({"version":{}})", false, true, ""},
    // Nesting past the engine's bound is refused before anything walks it.
    {"NestedTooDeep", R"({"version":"2.1","extra":)" + std::string(2000, '[') + std::string(2000, ']') + "}", false, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, TryDeserializeJson, ::testing::ValuesIn(kJson),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, NumbersReadLenientlyButNeverHalfWay) {
  YorvoKitInternal::RemoteConfig c;
  // Covers the lenient forms: "1" as text gives 1, 2.0 gives 2 because it has no fraction, and
  // "0.5" as text gives 0.5.
  ASSERT_TRUE(QVUtils::TryDeserializeJson(
      R"({"runtime":{"debug":"1","segment":2.0,"timestamp":4102444800},"ads_settings":{"inplay_coef":"0.5"}})", c));
  EXPECT_EQ(c.runtime.debug, 1);
  EXPECT_EQ(c.runtime.segment, 2);
  EXPECT_EQ(c.runtime.timestamp, 4102444800);  // past 2038: kept in 64 bits
  EXPECT_FLOAT_EQ(c.ads_settings.inplay_coef, 0.5f);
  // 1.5 has a fraction, so it is refused and not rounded or cut to 1.
  EXPECT_FALSE(QVUtils::TryDeserializeJson(R"({"runtime":{"debug":1.5}})", c));
  // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, a value that looks valid; the
  // false answer shows that it is refused instead.
  EXPECT_FALSE(QVUtils::TryDeserializeJson(R"({"runtime":{"debug":4294967296}})", c));
  // The first read left debug at 1, so 0 here shows that a failed read resets the record.
  EXPECT_EQ(c.runtime.debug, 0);  // the type's default, not a half-read record
}

TEST_F(RemoteConfigTest, InPlayAnswerReadsItsOptionalRevenue) {
  YorvoKitInternal::InPlayRevenueData d;
  ASSERT_TRUE(QVUtils::TryDeserializeJson(R"({"revenue":0.0002,"force":true,"ad_info":{"network":"n"}})", d));
  // Asserted and not just expected, because the next line dereferences the optional.
  ASSERT_TRUE(d.Revenue.has_value());
  EXPECT_DOUBLE_EQ(*d.Revenue, 0.0002);
  EXPECT_TRUE(d.Force);
  EXPECT_EQ(d.AdInfo["network"], "n");
  // The same record is used again, so this also shows that a null clears the 0.0002 from the read
  // before.
  ASSERT_TRUE(QVUtils::TryDeserializeJson(R"({"revenue":null})", d));
  EXPECT_FALSE(d.Revenue.has_value());
  // Only a missing or null revenue means none; text that is not a number fails the read.
  EXPECT_FALSE(QVUtils::TryDeserializeJson(R"({"revenue":"lots"})", d));
}

}  // namespace
