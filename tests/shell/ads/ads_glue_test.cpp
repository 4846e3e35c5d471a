/*
 * Runs the game's ad and analytics glue on a kit over a scriptable native library and checks which
 * native calls come out. A test starts the kit with a chosen configuration, drives the glue, steps
 * frames so that an ad can finish, then reads the calls the library recorded or the analytics the
 * kit sent. Closing the rate-us dialog is the gate that interstitials, the banner and the market
 * icon share. Kit statics outlive a kit, so a test that needs a second one drops the first, resets
 * the statics and starts again, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/ads/ads_icon.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/ads/item_ads_reward.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"
#include "shell/ads/yorvo_kit_ads_type.hpp"
#include "shell/records/player.hpp"
#include "tests/shell/support/kit_shell_fixture.hpp"

namespace {

using Game::Ads::AdsIcon;
using Game::Ads::YorvoKitAdsManager;
using Game::Analytics::GameAnalytics;
using Game::Data::Player;

class AdsGlue : public shelltest::KitShellFixture {
 protected:
  // The kit is not started here because the tests start it themselves with differing
  // configurations.
  void SetUp() override { Player::Init(); }
  // The manager is reached through static calls, so what it remembers, such as a banner already
  // requested, would carry over to the next test.
  void TearDown() override { YorvoKitAdsManager::Reset(); }
  // Completes the rate-us dialog as the dialog does: the kit hears of it and the record saves it.
  void CloseRateUs() { Player::CompleteRateUs(); }
};

TEST_F(AdsGlue, AnInterstitialIsShownOnlyWhenReadyAndAfterTheRateUsDialog) {
  struct Case {
    bool available;
    bool rateUs;
  };
  for (const Case& c : std::vector<Case>{{false, false}, {true, false}, {false, true}, {true, true}}) {
    SCOPED_TRACE(std::string(c.available ? "ready" : "not ready") + (c.rateUs ? ", rate-us closed" : ", rate-us open"));
    native::PublisherConfig config = testsupport::KitSession::FastConfig();
    config.interstitialAvailable = c.available;
    // The old kit goes before its statics are reset and the new one starts last, so each row sees
    // its own availability.
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    StartKit(config);
    // Reopens the rate-us gate in the record, so a row does not depend on the dialog closed by the
    // row before it.
    Player::Clear();
    if (c.rateUs) CloseRateUs();
    // Drops the calls made during start-up; the list read below then holds only what the two
    // launches caused.
    Library().ClearCalls();

    int closed = 0;
    const bool shown = YorvoKitAdsManager::LaunchInterstitialMenu([&] { ++closed; });
    YorvoKitAdsManager::LaunchInterstitialRestart();
    EXPECT_EQ(shown, c.available && c.rateUs);
    std::vector<native::ScriptablePublisherLibrary::Call> shows = Library().CallsOf("showInterstitial");
    if (!shown) {
      EXPECT_TRUE(shows.empty()) << "the kit is never asked to show";
    } else {
      // A lower bound, because the restart launch may add an entry of its own; the menu launch
      // came first, so its placement is at index 0.
      ASSERT_GE(shows.size(), 1u);
      EXPECT_EQ(shows[0].args.Get<std::string>(0), "ad_interstitial_menu");
    }
    // The ad closes within these frames, and only then does the callback count.
    Step(10);
    EXPECT_EQ(closed, shown ? 1 : 0) << "the callback runs once when the ad closes, never when none was shown";
  }
}

TEST_F(AdsGlue, TheBannerIsRequestedOnceAndOnlyAfterTheRateUsDialog) {
  StartKit();
  // A call before the dialog must reach nothing and must not use up the single request: the two
  // calls after it still add up to one.
  YorvoKitAdsManager::ShowBanner();
  EXPECT_EQ(Library().CountOf("showBanner"), 0);
  CloseRateUs();
  YorvoKitAdsManager::ShowBanner();
  YorvoKitAdsManager::ShowBanner();
  EXPECT_EQ(Library().CountOf("showBanner"), 1);
}

TEST_F(AdsGlue, LevelAnalyticsCarryTheOneBasedLevelNumber) {
  StartKit();
  // The record counts levels from zero, so 4 here is reported as 5 in all the events below.
  Player::SetLevel(4);
  GameAnalytics::AnalyticsStartLevel("Level_005");
  GameAnalytics::AnalyticsRestartLevel();
  GameAnalytics::AnalyticsCompleteLevel("Level_005");
  std::vector<nlohmann::json> started = kit->Analytics("trackLevelStarted");
  std::vector<nlohmann::json> completed = kit->Analytics("trackLevelCompleted");
  std::vector<nlohmann::json> events = kit->Analytics("trackEvent");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(started[0]["tag"], "Level_005");
  EXPECT_EQ(started[0]["level"], 5);
  EXPECT_EQ(completed[0]["tag"], "Level_005");
  EXPECT_EQ(completed[0]["level"], 5);
  EXPECT_EQ(completed[0]["score"], 0);
  bool restart = false;
  // Other events may travel through trackEvent too, so one match on both name and level is enough.
  for (const auto& e : events) restart = restart || (e["name"] == "restart_event" && e["param1"] == 5);
  EXPECT_TRUE(restart) << "restart_event with level 5";
}

TEST_F(AdsGlue, TheSkipRewardRunsItsActionOnlyForAViewWatchedToTheEnd) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "cut short");
    native::PublisherConfig config = testsupport::KitSession::FastConfig();
    config.rewardedResult = watched;
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    StartKit(config);
    int rewarded = 0;
    std::vector<bool> completions;
    Game::Ads::ItemAdsReward reward([&] { ++rewarded; }, Game::Ads::YorvoKitAdsType::RewardSkip, {});
    // The completion event fires once in either case and carries the outcome, {true} or {false},
    // while the reward action runs only for true.
    reward.OnRewardedVideoCompleted.Add([&](bool complete) { completions.push_back(complete); });
    EXPECT_TRUE(reward.TryShowAd());
    Step(10);
    EXPECT_EQ(rewarded, watched ? 1 : 0);
    EXPECT_EQ(completions, std::vector<bool>{watched});
    EXPECT_EQ(Library().CallsOf("showRewarded").at(0).args.Get<std::string>(0), "ad_rewarded_skip");
  }
  // With availability refused, TryShowAd must answer false without running the action, which would
  // itself fail the test.
  Library().Refuse("isRewardedAvailable");
  Game::Ads::ItemAdsReward unavailable([] { FAIL() << "no reward without an ad"; }, "ad_rewarded_skip", {});
  EXPECT_FALSE(unavailable.TryShowAd());
}

class MarketIcon : public AdsGlue {
 protected:
  void SetUp() override {
    AdsGlue::SetUp();
    StartKit(testsupport::KitSession::FastConfig(R"({"ShowMarketIconADS": 1})"));
  }
  // Builds an icon and activates it as the last step. The returned icon may already have switched
  // its own object off, and `group` follows the icon made most recently.
  AdsIcon* MakeIcon(const std::string& id = "ad_interstitial_menu") {
    engine::GameObject* go = World().CreateGameObject("MarketIcon");
    group = go->AddComponent<engine::CanvasGroup>();
    // Neither of the values the icon sets (0 or 1), so a later 1 proves that the icon wrote it.
    group->SetAlpha(0.5f);
    // Inactive while the fields are filled in, so the icon is first enabled with its id and canvas
    // group in place.
    go->SetActive(false);
    auto* icon = go->AddComponent<AdsIcon>();
    icon->_interstitialId = id;
    icon->_canvasGroup = engine::Handle<engine::CanvasGroup>(group);
    go->SetActive(true);
    return icon;
  }
  engine::CanvasGroup* group = nullptr;
};

TEST_F(MarketIcon, WaitsSwitchedOffForTheRateUsDialogWithOneSubscription) {
  AdsIcon* icon = MakeIcon();
  engine::GameObject& go = icon->GetGameObject();
  EXPECT_FALSE(go.ActiveSelf());
  EXPECT_TRUE(log.Contains("No rate us popup"));
  // Switched on again before the dialog closed: it waits again, still with one subscription.
  go.SetActive(true);
  EXPECT_FALSE(go.ActiveSelf());
  EXPECT_EQ(Player::RateUsShowed.Count(), 1);

  CloseRateUs();
  EXPECT_TRUE(go.ActiveSelf());
  EXPECT_EQ(Player::RateUsShowed.Count(), 0);
  Step(2);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "an interstitial is ready";

  // The alpha follows availability at the next poll (every 0.25 s) after the kit's half-second
  // answer cache has expired.
  Library().Refuse("isInterstitialAvailable");
  // 50 frames of 1/60 s are about 0.83 s, longer than the worst case of 0.5 s of cached answer
  // plus 0.25 s to the next poll.
  Step(50);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  Library().Restore("isInterstitialAvailable");
  Step(50);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(MarketIcon, DropsItsSubscriptionWhenSwitchedOffByOthersOrDestroyed) {
  AdsIcon* icon = MakeIcon();
  ASSERT_EQ(Player::RateUsShowed.Count(), 1);
  World().Destroy(&icon->GetGameObject());
  // The destroyed object gets a frame to go away before the subscriptions are counted.
  Step();
  EXPECT_EQ(Player::RateUsShowed.Count(), 0);

  // Disabled while it waits: the dialog's close drops the subscription and leaves it off.
  AdsIcon* other = MakeIcon();
  ASSERT_EQ(Player::RateUsShowed.Count(), 1);
  other->SetEnabled(false);
  CloseRateUs();
  EXPECT_EQ(Player::RateUsShowed.Count(), 0);
  EXPECT_FALSE(other->GetGameObject().ActiveSelf());

  // Switched off by someone else while polling: nothing is left subscribed.
  AdsIcon* shown = MakeIcon();
  // The dialog was closed above, so this icon skips the wait, stays on and never subscribes.
  ASSERT_TRUE(shown->GetGameObject().ActiveSelf());
  shown->GetGameObject().SetActive(false);
  EXPECT_EQ(Player::RateUsShowed.Count(), 0);
}

TEST_F(MarketIcon, StaysOffWithoutAPlacementKeyOrTheRemoteSwitch) {
  // Closed first, so that waiting for the dialog cannot be what keeps either icon off.
  CloseRateUs();
  AdsIcon* noId = MakeIcon("");
  EXPECT_FALSE(noId->GetGameObject().ActiveSelf());
  EXPECT_TRUE(log.Contains("No interstitial id on MarketIcon, or object will be cleared after cene start"));

  // The remote value comes with the configuration a kit starts with, so switching it to 0 takes a
  // new kit. The dialog stays closed in the record and the icon has its default id, which leaves
  // the switch as the only reason to stay off.
  kit.reset();
  YorvoKitInternal::ResetKitStatics();
  StartKit(testsupport::KitSession::FastConfig(R"({"ShowMarketIconADS": 0})"));
  AdsIcon* switchedOff = MakeIcon();
  EXPECT_FALSE(switchedOff->GetGameObject().ActiveSelf());
}

}  // namespace
