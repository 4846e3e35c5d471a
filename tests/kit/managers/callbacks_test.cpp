// The native library's callbacks, each sent from the native thread: one kit log line there, and its
// work done only on the main thread's next drain, where it reaches the kit state or the game's
// listeners.

#include <gtest/gtest.h>

#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"

#include <functional>
#include <string>
#include <vector>

#include "kit/managers/qv_manager.hpp"
#include "kit/services/debug_service.hpp"
#include "kit/services/qv_localization_service.hpp"
#include "kit/services/qv_offerwall_reward_service.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using engine::JavaArgs;
using YorvoKitInternal::QVManager;

namespace {

// What the test saw of the game's listeners.
struct Seen {
  // One entry for each listener call, in call order, starting with a word for the listener that
  // ran. Comparing the whole vector therefore also shows that no other listener fired and that
  // none fired twice.
  std::vector<std::string> lines;
};

struct CallbackCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  const char* method;
  // Must match the callback's parameters in number, order and type; a mismatch fails on the native
  // side, as the ClassCastException test below shows.
  JavaArgs args;
  const char* logLine;  // the kit line written on the native thread
  // Checks the main thread's work; `seen` holds what the listeners got.
  std::function<void(const Seen& seen, kittest::KitFixture& f)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class Callbacks : public kittest::KitFixture, public ::testing::WithParamInterface<CallbackCase> {
 public:
  // Subscribes one recorder to each event the table checks. The lambdas keep a reference to
  // `seen`, so it has to outlive every event raised after this call. Call it before Emit, or the
  // callback's event finds no listener.
  void Listen(Seen& seen) {
    auto& c = *QVManager::Instance().Config();
    c.adRevenuePaid += [&seen](const std::string& type, const YorvoKitInternal::AdRevenueInfo& i) {
      // std::to_string writes six decimals, so an Amount of 0.25 is recorded as "0.250000";
      // expected lines must be spelled that way.
      seen.lines.push_back("revenue " + type + " " + i.ID + " " + i.SubID + " " + std::to_string(i.Amount));
    };
    c.adDisplayed += [&seen](const std::string& type, const YorvoKitInternal::AdInfo& i) {
      seen.lines.push_back("displayed " + type + " " + i.adunit + " " + i.network_name + " " + i.creative_id);
    };
    c.notificationTokenReceived += [&seen](const std::string& t) { seen.lines.push_back("token " + t); };
    c.onDeepLinkReceived += [&seen](const std::string& l) { seen.lines.push_back("link " + l); };
    // Booleans are recorded as 1 or 0, so an onSupportResult of false is expected as "support 0".
    c.onSupportRequestSubmitted += [&seen](bool r) { seen.lines.push_back(std::string("support ") + (r ? "1" : "0")); };
    c.onBannerDisplayStarted += [&seen] { seen.lines.push_back("banner"); };
    c.onLogInStateChanged += [&seen](bool l) { seen.lines.push_back(std::string("login ") + (l ? "1" : "0")); };
    c.offerwallCashRewarded += [&seen](int cash) { seen.lines.push_back("cash " + std::to_string(cash)); };
    c.offerwallNoAdsRewarded += [&seen](bool v) { seen.lines.push_back(std::string("noads ") + (v ? "1" : "0")); };
    // The debug menu request is raised by the debug service, not by the game-facing configuration
    // the other events belong to.
    YorvoKitInternal::DebugService::Instance().DebugMenuRequested +=
        [&seen] { seen.lines.push_back("debug menu"); };
  }
};

// Runs each table row through the same two phases: first the native thread alone, where just the
// log line may appear, then one main-thread step, after which the row's own check looks at the
// effect.
TEST_P(Callbacks, LogOnTheNativeThreadAndWorkOnTheMainThread) {
  const CallbackCase& c = GetParam();
  auto config = kittest::FastConfig();
  // With 0 the library reports no start-up states of its own, so the emitted callback is the one
  // under test and InitState changes only if the row reports it.
  config.initLastState = 0;
  // The library has to be registered before StartKit, because start-up already makes native calls
  // and they fail when no library is there.
  Library(config);
  StartKit();
  // Kit lines are written only while the kit log is on, so this has to come before Emit for the
  // log line to be counted.
  YorvoKitInternal::YorvoKitDebug::SetDebugFlag(true);
  // Rewards are held as pending until this service starts, which normally happens at state 7. No
  // row reports state 7, so without this line the "cash 30" listener would never run.
  YorvoKitInternal::QVOfferwallRewardService::Instance().Start();
  Seen seen;
  Listen(seen);
  Library().Emit(c.method, c.args);
  // Waits for the library's thread to finish the callback without draining the main thread. That
  // gap is what lets the next two checks tell the native half from the main-thread half.
  ASSERT_TRUE(Library().WaitIdle());
  EXPECT_EQ(log_.Count(c.logLine), 1) << c.logLine;
  EXPECT_TRUE(seen.lines.empty());  // nothing before the main thread drains
  // Runs a main-thread frame, which drains the posted work; the row's check is valid only after
  // it.
  Step();
  c.check(seen, *this);
}

using V = std::vector<std::string>;

// The log texts are matched as parts of a line, so long JSON arguments can be left out:
// "OnAdRevenuePaid(rewarded," is enough. Rows that do not read expect an untouched listener list
// plus an error line, so a bad payload is dropped whole and not passed on half filled.
const CallbackCase kCallbacks[] = {
    {"AdShown", "onAdShown", JavaArgs::Of("interstitial", "", "net", ""),
     "[YorvoKitBridgeCallbacks] OnAdShown(interstitial, , net, )",
     [](const Seen&, kittest::KitFixture&) {
       // The log line keeps the empty arguments as they came, while the stored record replaces
       // them with "unknown"; the type and the network pass through unchanged.
       const auto& ads = YorvoKitInternal::DebugService::Instance().ShownAds();
       ASSERT_EQ(ads.size(), 1u);
       EXPECT_EQ(ads[0].type, "interstitial");
       EXPECT_EQ(ads[0].time, "unknown");
       EXPECT_EQ(ads[0].network, "net");
       EXPECT_EQ(ads[0].creativeId, "unknown");
     }},
    {"AdRevenuePaid", "onAdRevenuePaid", JavaArgs::Of("rewarded", R"({"ID":"a","SubID":"b","Amount":0.25})"),
     "OnAdRevenuePaid(rewarded,",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"revenue rewarded a b 0.250000"}); }},
    {"AdRevenueThatDoesNotRead", "onAdRevenuePaid", JavaArgs::Of("rewarded", "{oops"), "OnAdRevenuePaid(rewarded,",
     [](const Seen& s, kittest::KitFixture& f) {
       EXPECT_TRUE(s.lines.empty());
       // The text stops before the exception's own message, so the match does not depend on how
       // the JSON parser words its error.
       EXPECT_EQ(f.log_.Count("[YorvoKitBridgeCallbacks] OnAdRevenuePaid. Failed to parse AdRevenueInfo {oops with "
                              "exception: "),
                 1);
       // The parse failure is also sent as an analytics event, besides the log line.
       EXPECT_EQ(f.Events("qv_tarnell_exception").size(), 1u);
     }},
    {"AdRevenueWithoutType", "onAdRevenuePaid", JavaArgs::Of("", R"({"ID":"a"})"), "OnAdRevenuePaid(,",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_TRUE(s.lines.empty()); }},
    {"AdDisplayed", "onAdDisplayed",
     JavaArgs::Of("banner", R"({"adunit":"u","network_name":"n","creative_id":"c","cpm":1.5})"), "OnAdDisplayed(banner,",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"displayed banner u n c"}); }},
    {"AdDisplayedThatDoesNotRead", "onAdDisplayed", JavaArgs::Of("banner", R"({"cpm":"high"})"),
     "OnAdDisplayed(banner,",
     [](const Seen& s, kittest::KitFixture& f) {
       EXPECT_TRUE(s.lines.empty());
       // One field of the wrong type refuses the whole AdInfo, and the message names the field and
       // the type it expected.
       EXPECT_EQ(f.log_.Count("Failed to parse AdInfo {\"cpm\":\"high\"} with exception: cpm: expected a number"), 1);
     }},
    {"InitState", "onInitStateChanged", JavaArgs::Of(4, 0.5f), "[YorvoKitBridgeCallbacks] OnInitStateChanged(4, 0.5)",
     [](const Seen&, kittest::KitFixture&) {
       // The reported number is one above the state's place in the enum, so 4 gives Consent; the
       // full mapping is tested in the start-up tests.
       EXPECT_EQ(QVManager::Instance().InitState(), YorvoKitInternal::EInitState::Consent);
     }},
    {"Token", "onNotificationTokenReceived", JavaArgs::Of("tok"), "OnNotificationTokenReceived(tok)",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"token tok"}); }},
    {"EmptyToken", "onNotificationTokenReceived", JavaArgs::Of(""), "OnNotificationTokenReceived()",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_TRUE(s.lines.empty()); }},
    {"RemoteConfig", "onRemoteConfigUpdated", JavaArgs::Of("/nowhere.json"), "OnRemoteConfigUpdated(/nowhere.json)",
     [](const Seen&, kittest::KitFixture& f) {
       // The callback carries a path, not the configuration text, and the file is looked up during
       // the main-thread step.
       EXPECT_EQ(f.log_.Count("[OnRemoteConfigUpdated] file not found /nowhere.json"), 1);
     }},
    {"InterstitialClosed", "onInterstitialClosed", JavaArgs(), "[YorvoKitBridgeCallbacks] OnInterstitialClosed()",
     [](const Seen&, kittest::KitFixture& f) { EXPECT_EQ(f.log_.Count("AdsManager.OnInterstitialClosed"), 1); }},
    {"RewardedClosed", "onRewardedClosed", JavaArgs::Of(true), "[YorvoKitBridgeCallbacks] OnRewardedClosed(True)",
     [](const Seen&, kittest::KitFixture& f) {
       EXPECT_EQ(f.log_.Count("AdsManager.OnRewardedClosed: rewarded=True"), 1);
     }},
    {"CatalogueShown", "onYorvoCatalogueShown", JavaArgs::Of("menu"), "OnYorvoCatalogueShown(menu)",
     [](const Seen&, kittest::KitFixture& f) { EXPECT_EQ(f.log_.Count("[YorvoCatalogue] shown: menu"), 1); }},
    {"Localizations", "onLocalizationsUpdated", JavaArgs::Of(R"({"en":{"hello":"Hello {0}"}})"),
     "OnLocalizationsUpdated(",
     [](const Seen&, kittest::KitFixture&) {
       // The argument takes the place of {0} in the delivered text, so "Hello {0}" with "Ann"
       // gives "Hello Ann".
       EXPECT_EQ(QVManager::Instance().GetLocalizedString("hello", "Ann"), "Hello Ann");
     }},
    {"DeepLink", "onDeepLinkReceived", JavaArgs::Of("game://x"), "OnDeepLinkReceived(game://x)",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"link game://x"}); }},
    {"SupportResult", "onSupportResult", JavaArgs::Of(false), "OnSupportResult(False)",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"support 0"}); }},
    {"OfferwallReward", "onOfferwallRewardReceived", JavaArgs::Of(R"({"cash":30,"no_ads":true})"),
     "OnOfferwallRewardReceived(",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, (V{"cash 30", "noads 1"})); }},
    {"OfferwallRewardThatDoesNotRead", "onOfferwallRewardReceived", JavaArgs::Of(R"({"cash":"lots"})"),
     "OnOfferwallRewardReceived(",
     [](const Seen& s, kittest::KitFixture& f) {
       // An unreadable cash value raises neither reward event, so no part of the payload is
       // granted.
       EXPECT_TRUE(s.lines.empty());
       EXPECT_EQ(f.log_.Count("[QVOfferwallRewardService] Reward does not read"), 1);
     }},
    {"DebugMenu", "openTarnellDebugMenu", JavaArgs(), "[YorvoKitBridgeCallbacks] OpenTarnellDebugMenu()",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"debug menu"}); }},
    {"BannerShown", "onBannerShown", JavaArgs(), "[YorvoKitBridgeCallbacks] OnBannerShown()",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"banner"}); }},
    {"LogIn", "onLogInStateChanged", JavaArgs::Of(true), "[YorvoKitBridgeCallbacks] OnLogInStateChanged(True)",
     [](const Seen& s, kittest::KitFixture&) { EXPECT_EQ(s.lines, V{"login 1"}); }},
    {"RiiUiStart", "onRewardInsteadInterstitialUiStart", JavaArgs::Of(1, 5, "{}"),
     "[YorvoKitBridgeCallbacks] OnRewardInsteadInterstitialUiStart(1, 5, {})",
     [](const Seen&, kittest::KitFixture& f) {
       // The full view shows; the native side hears nothing until the player answers.
       EXPECT_TRUE(YorvoKitInternal::YorvoKitRiiPopup::IsShowing());
       // Checks the popup's root object as well as the showing flag, because the flag alone would
       // not prove that anything is displayed.
       EXPECT_TRUE(YorvoKitInternal::YorvoKitRiiPopup::GetInstance().popupRoot.Get()->ActiveSelf());
       EXPECT_EQ(f.Library().CountOf("handleRewardInsteadInterstitialAction"), 0);
     }},
    {"RiiReceived", "onRewardInsteadInterstitialReceived", JavaArgs::Of(R"({"type":0})"),
     "OnRewardInsteadInterstitialReceived(",
     [](const Seen&, kittest::KitFixture&) {
       EXPECT_TRUE(YorvoKitInternal::YorvoKitRiiNotification::GetInstance().ShownObject().ActiveSelf());
     }},
};

// The generator turns each row's name into the test name, giving for example
// Table/Callbacks.LogOnTheNativeThreadAndWorkOnTheMainThread/Token.
INSTANTIATE_TEST_SUITE_P(Table, Callbacks, ::testing::ValuesIn(kCallbacks),
                         [](const auto& info) { return std::string(info.param.name); });

class CallbackFailures : public kittest::KitFixture {};

TEST_F(CallbackFailures, ACallbackTheKitDoesNotImplementFailsOnTheNativeSide) {
  Library();
  StartKit();
  // No kit method has this name, so the lookup fails on the native thread. The failure shows up as
  // a log line there and needs no Step.
  Library().Emit("onSomethingNew", JavaArgs::Of(1));
  ASSERT_TRUE(Library().WaitIdle());
  EXPECT_EQ(log_.Count("callback onSomethingNew failed: java.lang.NoSuchMethodError"), 1);
}

TEST_F(CallbackFailures, ACallbackWithWrongArgumentsFailsOnTheNativeSide) {
  Library();
  StartKit();
  // onInitStateChanged takes a number and a progress value; one text argument fails the cast
  // before the kit's code can post any work.
  Library().Emit("onInitStateChanged", JavaArgs::Of("three"));
  ASSERT_TRUE(Library().WaitIdle());
  // Drains the main thread so that the state check below would notice work posted in spite of the
  // failed cast.
  Step();
  EXPECT_EQ(log_.Count("callback onInitStateChanged failed: java.lang.ClassCastException"), 1);
  EXPECT_EQ(QVManager::Instance().InitState(), YorvoKitInternal::EInitState::None);
}

}  // namespace
