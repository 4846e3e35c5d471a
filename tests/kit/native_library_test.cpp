// The simulated publisher library on its own: its configuration file, its answers and state, its
// callbacks from its own thread, and the files it keeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/java_class.hpp"
#include "native/publisher_config.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using engine::JavaArgs;
using engine::JavaClass;
using engine::JavaException;
using engine::JavaValue;
using native::PublisherConfig;

namespace {

// Each call looks the bridge up by its class name, so the tests enter the library through its
// Java-style calls with their argument checks.
JavaClass Bridge() { return JavaClass(native::kBridgeClassName); }

// Records what the library calls back, and on which thread.
class Receiver : public engine::JavaProxy {
 public:
  Receiver() : engine::JavaProxy(native::kCallbackInterfaceName) {
    for (const char* name : {"onInitStateChanged", "onRemoteConfigUpdated", "onInterstitialClosed",
                             "onRewardedClosed", "onSupportResult", "onBannerShown", "onLogInStateChanged"}) {
      // The name is captured by value. It points at a string literal, so it stays valid after the
      // loop has moved on.
      DefineMethod(name, [this, name](const JavaArgs& a) {
        std::lock_guard lock(mutex);
        // A call is kept as one text, its name followed by its arguments, such as
        // "onRewardedClosed(true)", so tests can compare whole sequences.
        calls.push_back(std::string(name) + a.ToString());
        threads.push_back(std::this_thread::get_id());
        return JavaValue();
      });
    }
  }
  // Returns a copy made under the lock, so a test can go through it while the library's thread
  // records more.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
  // Guards both lists below, which are filled from the library's thread and read from the test's.
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
};

class NativeLibrary : public kittest::KitFixture {
 public:
  // Makes the library first and then registers a fresh receiver with it. The caller keeps the
  // returned pointer when it wants to read the recorded calls.
  std::shared_ptr<Receiver> Attach(native::PublisherConfig config = kittest::FastConfig()) {
    Library(std::move(config));
    auto receiver = std::make_shared<Receiver>();
    Bridge().CallStatic("setCallback", receiver);
    return receiver;
  }
};

TEST_F(NativeLibrary, ReportsStatesOneToSevenFromItsThreadAndTheRemoteConfigurationAfterTwo) {
  auto receiver = Attach();
  Bridge().CallStatic("initIfNeeded", R"({"appKey":"k"})", "");
  Step(8);
  auto calls = receiver->Calls();
  // Seven states and one remote configuration report make eight calls.
  ASSERT_EQ(calls.size(), 8u);
  // The second argument is the state divided by the last one: 1/7 gives 0.14285715, 2/7 gives
  // 0.2857143 and 7/7 gives 1.
  EXPECT_EQ(calls[0], "onInitStateChanged(1, 0.14285715f)");
  EXPECT_EQ(calls[1], "onInitStateChanged(2, 0.2857143f)");
  // The configuration comes between states 2 and 3. That shifts the later states by one place, so
  // state 7 sits at index 7.
  EXPECT_EQ(calls[2], "onRemoteConfigUpdated(\"" + Library().RemoteConfigPath() + "\")");
  EXPECT_EQ(calls[7], "onInitStateChanged(7, 1f)");
  // Every report has to come from a thread other than the test's, so code that receives them
  // cannot count on being on the main thread.
  for (auto id : receiver->threads) EXPECT_NE(id, std::this_thread::get_id());
  // The library hands over a path, not the text, and the file at that path holds the configuration
  // unchanged.
  EXPECT_EQ(kittest::ReadText(Library().RemoteConfigPath()), kittest::DefaultRemoteConfig());
  // "IfNeeded": a second start does nothing.
  Bridge().CallStatic("initIfNeeded", R"({"appKey":"k"})", "");
  Step(8);
  EXPECT_EQ(receiver->Calls().size(), 8u);
}

TEST_F(NativeLibrary, StatesComeEveryConfiguredNumberOfFrames) {
  auto c = kittest::FastConfig();
  // With a step of three frames, two frames report nothing and the third brings the first state.
  c.initStepFrames = 3;
  auto receiver = Attach(c);
  Bridge().CallStatic("initIfNeeded", "{}", "");
  Step(2);
  EXPECT_TRUE(receiver->Calls().empty());
  Step(1);
  EXPECT_EQ(receiver->Calls().size(), 1u);
  // The missing application key is only logged: the first state came all the same.
  EXPECT_EQ(log_.Count("initIfNeeded without an application key"), 1);
}

TEST_F(NativeLibrary, AStartUpMessageThatIsNotJsonFailsTheCall) {
  Attach();
  // EXPECT_THROW would check only the C++ type. Catching by hand lets the test read the Java class
  // name the exception carries, and FAIL covers the case of no exception.
  try {
    Bridge().CallStatic("initIfNeeded", "appKey=k", "");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_EQ(e.JavaClassName(), "org.json.JSONException");
  }
}

TEST_F(NativeLibrary, OnlyAProxyOfTheCallbackInterfaceIsAccepted) {
  Library();
  // A proxy for some other interface, so only the interface name can be the ground for refusing
  // it.
  auto stranger = std::make_shared<engine::JavaProxy>("some.other.Listener");
  EXPECT_THROW(Bridge().CallStatic("setCallback", stranger), JavaException);
  // The refused proxy must not be left registered.
  EXPECT_FALSE(Library().HasCallback());
}

TEST_F(NativeLibrary, WithoutACallbackReportsAreDroppedWithAWarning) {
  Library();
  Bridge().CallStatic("initIfNeeded", "{}", "");
  // One frame is enough for the first state under the fast configuration, so there is exactly one
  // dropped report to count.
  Step(1);
  EXPECT_EQ(log_.Count("[YorvoKitBridge] no callback registered; onInitStateChanged dropped"), 1);
}

TEST_F(NativeLibrary, ShowsOneAdAtATimeAndAlwaysClosesIt) {
  auto receiver = Attach();
  EXPECT_TRUE(Bridge().CallStatic<bool>("isInterstitialAvailable", "p", 0));
  EXPECT_TRUE(Bridge().CallStatic<bool>("showInterstitial", "p", 0));
  EXPECT_TRUE(Library().AdOpen());
  // While one ad is open, both kinds are unavailable and a further show is refused.
  EXPECT_FALSE(Bridge().CallStatic<bool>("isInterstitialAvailable", "p", 0));
  EXPECT_FALSE(Bridge().CallStatic<bool>("isRewardedAvailable", "r"));
  EXPECT_FALSE(Bridge().CallStatic<bool>("showRewarded", "r"));
  Step(2);
  EXPECT_FALSE(Library().AdOpen());
  EXPECT_TRUE(Bridge().CallStatic<bool>("showRewarded", "r"));
  Step(2);
  // Two ads were shown and two closes came. The showRewarded call refused while the first ad was
  // open left no report behind.
  EXPECT_EQ(receiver->Calls(), (std::vector<std::string>{"onInterstitialClosed()", "onRewardedClosed(true)"}));
}

TEST_F(NativeLibrary, PlacesOverrideTheLibraryWideAnswers) {
  auto c = kittest::FastConfig();
  // The three overrides act at different points. "available" false fails both the question and the
  // show, "shows" false still answers that an ad is available and then refuses it, and "rewarded"
  // false shows the ad but closes it without the reward.
  c.places["no_fill"].available = false;
  c.places["refuses"].shows = false;
  c.places["skips"].rewarded = false;
  auto receiver = Attach(c);
  EXPECT_FALSE(Bridge().CallStatic<bool>("isInterstitialAvailable", "no_fill", 0));
  EXPECT_FALSE(Bridge().CallStatic<bool>("showInterstitial", "no_fill", 0));
  EXPECT_TRUE(Bridge().CallStatic<bool>("isInterstitialAvailable", "refuses", 0));
  EXPECT_FALSE(Bridge().CallStatic<bool>("showInterstitial", "refuses", 0));
  EXPECT_TRUE(Bridge().CallStatic<bool>("showRewarded", "skips"));
  Step(2);
  // The two interstitials that were refused report no close, so only the rewarded ad appears here.
  EXPECT_EQ(receiver->Calls(), std::vector<std::string>{"onRewardedClosed(false)"});
}

TEST_F(NativeLibrary, SilencedCallbacksAreNotDeliveredButScriptedOnesAre) {
  auto receiver = Attach();
  Library().Silence("onInterstitialClosed");
  EXPECT_TRUE(Bridge().CallStatic<bool>("showInterstitial", "p", 0));
  // Twice the two frames after which an ad closes in the test above, so an empty list means
  // silenced and not merely late.
  Step(4);
  EXPECT_TRUE(receiver->Calls().empty());
  Library().Emit("onInterstitialClosed");
  // Emitted calls arrive on the library's own thread. Without this wait the comparison below would
  // race with the delivery.
  ASSERT_TRUE(Library().WaitIdle());
  EXPECT_EQ(receiver->Calls(), std::vector<std::string>{"onInterstitialClosed()"});
}

TEST_F(NativeLibrary, KeepsRateConsentAndLoginAcrossRuns) {
  Attach();
  Bridge().CallStatic<bool>("showCustomRateAppPopup", 0);
  Bridge().CallStatic("revokeGdprConsent");
  Bridge().CallStatic("yorvoLogin");
  // Destroys the first library before a second one is made, which stands for the end of a run. The
  // three answers below can then come only from what was kept in the data folder.
  library_.reset();
  Library();
  EXPECT_TRUE(Bridge().CallStatic<bool>("getRateAppStatus"));
  EXPECT_TRUE(Library().ConsentRevoked());
  EXPECT_TRUE(Bridge().CallStatic<bool>("isUserLoggedIn"));
}

TEST_F(NativeLibrary, ABrokenKeptStateIsSetAsideForAFreshOne) {
  {
    // Written before the library is made, since the kept state is read when it starts. The file
    // name has to match the one the library uses.
    std::ofstream out(std::filesystem::path(folder_) / "yorvokit_native_state.json");
    out << "{ broken";
  }
  Library();
  EXPECT_EQ(log_.Count("the kept native state is broken; starting afresh"), 1);
  // Starting afresh means the defaults hold again, here a rating status of false.
  EXPECT_FALSE(Bridge().CallStatic<bool>("getRateAppStatus"));
}

TEST_F(NativeLibrary, WritesEachAnalyticsCallAsAJsonLine) {
  Attach();
  // The braces make 64-bit values of the numbers; a bare literal such as 1 would go over as an
  // int.
  Bridge().CallStatic("trackEvent", "e", std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}, "x1",
                      "x2", "tag", "ctx");
  Bridge().CallStatic("trackLevelCompleted", 5, std::int64_t{9}, 0, "", "", "level_5", "");
  Bridge().CallStatic("trackYorvoCatalogueOffer", "menu");
  auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 3u);
  // The whole line is compared, so an added, renamed or dropped field fails the test. The keys
  // come in alphabetical order, and the frame is 0 because nothing has been stepped yet.
  EXPECT_EQ(lines[0].dump(), R"({"call":"trackEvent","context":"ctx","extra1":"x1","extra2":"x2","frame":0,"name":"e",)"
                             R"("param1":1,"param2":2,"param3":3,"param4":4,"tag":"tag"})");
  EXPECT_EQ(lines[1]["call"], "trackLevelCompleted");
  // The second argument of trackLevelCompleted, 9, is the one that ends up as the score.
  EXPECT_EQ(lines[1]["score"], 9);
  EXPECT_EQ(lines[2]["source"], "menu");
}

TEST_F(NativeLibrary, WithoutADataFolderAnalyticsAreNotKeptAndNothingFails) {
  world_.App().info.persistentDataPath.clear();
  // Made directly and not through Library(), so that the empty folder can be passed in.
  library_ = std::make_unique<native::ScriptablePublisherLibrary>(world_, kittest::FastConfig(), "");
  EXPECT_NO_THROW(Bridge().CallStatic("trackApplicationLoaded"));
  EXPECT_EQ(library_->AnalyticsPath(), "");
}

// Four ways to call wrongly, each of which must throw and not fall back to a default: too few
// arguments, a number for a text, a text for a number, and a method that does not exist.
TEST_F(NativeLibrary, WrongArgumentsFailAsJavaWould) {
  Library();
  EXPECT_THROW(Bridge().CallStatic<bool>("showInterstitial", "p"), JavaException);        // missing countdown
  EXPECT_THROW(Bridge().CallStatic<bool>("showRewarded", 3), JavaException);              // not a text
  EXPECT_THROW(Bridge().CallStatic("trackLevelStarted", "one", 0, 0, "", "", "", ""), JavaException);
  EXPECT_THROW(Bridge().CallStatic("noSuchMethod"), JavaException);
}

struct ConfigCase {
  const char* name;
  const char* json;
  // Null means the row must log no error at all; otherwise this text must appear in the log
  // exactly once.
  const char* errorPart;
  // Looks at the configuration that came out, which must be usable in the rows with errors too.
  std::function<void(const PublisherConfig&)> check;
};
// GoogleTest finds this function by argument lookup and prints the row's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// Adds the table's parameter to the library fixture, so each row runs with a log and a data folder
// of its own.
class NativeConfig : public NativeLibrary, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(NativeConfig, ReadsWhatItCanAndLogsTheRest) {
  auto json = nlohmann::ordered_json::parse(GetParam().json);
  // The second argument is the folder against which a relative remote_config_file is resolved.
  PublisherConfig c = PublisherConfig::FromJson(json, std::string(PUZZLE_SOURCE_DIR) + "/content/native");
  if (GetParam().errorPart) {
    EXPECT_EQ(log_.Count(GetParam().errorPart), 1) << GetParam().errorPart;
  } else {
    EXPECT_EQ(log_.Errors(), 0);
  }
  GetParam().check(c);
}

// Wrong values leave the defaults in place: "fast" for the step frames keeps 2. Broken inline
// remote text counts as no error, because it is kept as text and not parsed here. A remote file
// that is not found leaves the text unset, not empty.
const ConfigCase kConfigs[] = {
    {"Timing", R"({"init":{"step_frames":5,"last_state":6},"ads":{"close_frames":9}})", nullptr,
     [](const PublisherConfig& c) {
       EXPECT_EQ(c.initStepFrames, 5);
       EXPECT_EQ(c.initLastState, 6);
       EXPECT_EQ(c.adCloseFrames, 9);
     }},
    {"WrongTypeKeepsTheDefault", R"({"init":{"step_frames":"fast"}})", "init.step_frames has the wrong type",
     [](const PublisherConfig& c) { EXPECT_EQ(c.initStepFrames, 2); }},
    {"SectionNotAnObject", R"({"ads":[1]})", "ads must be an object",
     [](const PublisherConfig& c) { EXPECT_TRUE(c.interstitialAvailable); }},
    {"PlaceNotAnObject", R"({"ads":{"places":{"p":true}}})", "ads.places.p must be an object",
     [](const PublisherConfig& c) { EXPECT_TRUE(c.places.empty()); }},
    {"InlineBrokenRemoteText", R"({"remote_config":"{ broken"})", nullptr,
     [](const PublisherConfig& c) { EXPECT_EQ(c.remoteConfigText, std::optional<std::string>("{ broken")); }},
    {"RemoteFileRelativeToTheConfiguration", R"({"remote_config_file":"remote_config.json"})", nullptr,
     [](const PublisherConfig& c) { EXPECT_EQ(c.remoteConfigText, kittest::DefaultRemoteConfig()); }},
    {"MissingRemoteFile", R"({"remote_config_file":"nope.json"})", "remote configuration file not found",
     [](const PublisherConfig& c) { EXPECT_FALSE(c.remoteConfigText.has_value()); }},
    {"RuntimeInfoNotText", R"({"runtime_info":{"language":5}})", "runtime_info.language must be a text",
     [](const PublisherConfig& c) { EXPECT_EQ(c.runtimeInfo["language"], "en"); }},
};

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, NativeConfig, ::testing::ValuesIn(kConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeLibrary, TheShippedConfigurationLoadsCleanly) {
  PublisherConfig c = PublisherConfig::Load(std::string(PUZZLE_SOURCE_DIR) + "/content/native/publisher.json");
  // Comes before the missing file is loaded below, whose message goes to the same log.
  EXPECT_EQ(log_.Errors(), 0);
  EXPECT_EQ(c.remoteConfigText, kittest::DefaultRemoteConfig());
  EXPECT_TRUE(c.interstitialAvailable);
  EXPECT_TRUE(c.rewardedAvailable);
  EXPECT_TRUE(c.rewardedResult);
  // A missing file still gives a complete configuration, with the default of 2 frames for a
  // start-up step.
  PublisherConfig missing = PublisherConfig::Load("/no/such/publisher.json");
  EXPECT_EQ(log_.Count("file not found: /no/such/publisher.json; defaults used"), 1);
  EXPECT_EQ(missing.initStepFrames, 2);
}

}  // namespace
