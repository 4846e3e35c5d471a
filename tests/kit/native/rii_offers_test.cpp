// The simulated library's offers of a reward instead of an interstitial, end to end with the kit:
// the "rii" section's keys (a wrong one named, its default kept), an interstitial request that
// becomes an offer, the player's answers through taps, the reward, the game's flow closed once, the
// skip notification after a RemoveAd reward, and the customization document delivered with the
// library's picture server in its web pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/core/clock.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "native/publisher_config.hpp"
#include "tests/kit/support/kit_fixture.hpp"
#include "tests/kit/ui/rii_view_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

// The tests load the configuration files from the source tree itself, so a change to those files
// can change the results here.
std::string NativeDir() { return std::string(PUZZLE_SOURCE_DIR) + "/content/native"; }

TEST(RiiSection, KeysReadAndWrongOnesAreNamedWithTheirDefaultKept) {
  engine::ScopedLogCapture log;
  auto off = native::PublisherConfig::Load(NativeDir() + "/publisher.json");
  EXPECT_FALSE(off.rii.enabled) << "offers are off by default";
  auto on = native::PublisherConfig::Load(NativeDir() + "/publisher_rii.json");
  EXPECT_TRUE(on.rii.enabled);
  EXPECT_EQ(on.rii.view, 1);
  ASSERT_TRUE(on.rii.uiConfigText);
  // The document names its pictures under a placeholder host. The library test further down checks
  // that this host is gone once the kit has the settings.
  EXPECT_NE(on.rii.uiConfigText->find("http://pictures.invalid/"), std::string::npos);
  EXPECT_EQ(log.Errors(), 0);

  // Eight keys go in and only "duration" is right. It is read as 3, which shows that wrong
  // neighbours do not stop the rest of the section from being read.
  auto bad = native::RiiConfig::FromJson(
      nlohmann::ordered_json::parse(R"({"enabled":"yes","every":0,"view":"half","durations":5,"placements":[1],
                                        "reward":3,"ui_config_file":"nowhere.json","duration":3})"),
      NativeDir());
  EXPECT_FALSE(bad.enabled);
  EXPECT_EQ(bad.every, 1);
  EXPECT_EQ(bad.view, 1);
  EXPECT_TRUE(bad.placements.empty());
  // The number given for "reward" is dropped whole and the default object stays, with its amount
  // of 50.
  EXPECT_EQ(bad.reward["amount"], 50);
  EXPECT_FALSE(bad.uiConfigText);
  EXPECT_EQ(bad.durationSeconds, 3);
  for (const char* key : {"rii.enabled", "rii.every", "rii.view", "rii.durations is not a key", "rii.placements", "rii.reward",
                          "rii.ui_config_file"}) {
    EXPECT_TRUE(log.Contains(key)) << key;
  }
  // The log held no errors before this parse, so seven means one for each wrong key and none for
  // "duration".
  EXPECT_EQ(log.Errors(), 7);
}

class RiiOffers : public kittest::KitFixture {
 public:
  void SetUp() override {
    auto config = native::PublisherConfig::Load(NativeDir() + "/publisher_rii.json");
    // One frame for each start-up step and two for an open ad keep the waits in these tests short.
    config.initStepFrames = 1;
    config.adCloseFrames = 2;
    // Has to run before the library is made from this configuration, or a derived class's changes
    // would come too late.
    Tune(config);
    Library(config);
    StartKit();
    ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
    YorvoKitDebug::SetDebugFlag(true);
    // The kit's ads get a clock that the tests move by hand, so the kit's waits between requests
    // pass by Advance and not by real time.
    clock_->Set(100.0);
    AdsManager::Instance().SetClock(clock_);
  }
  // Called from SetUp and not from a constructor, so the override of a derived fixture is the one
  // that runs.
  virtual void Tune(native::PublisherConfig&) {}
  // The game asks for an interstitial as its flow does, and waits for the popup.
  void Request() {
    ASSERT_TRUE(YorvoKit::showInterstitial("ad_interstitial_level", [this] { ++closed_; }));
    ASSERT_TRUE(StepUntil([] { return YorvoKitRiiPopup::IsShowing(); })) << "no offer came";
  }
  engine::GameObject* Find(const char* path) {
    return &YorvoKitRiiPopup::GetInstance().GetTransform().Find(path)->GetGameObject();
  }
  // Counts how often the game's own callback ran. The tests compare it with exact numbers, because
  // a flow closed twice is as wrong as one never closed.
  int closed_ = 0;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
};

TEST_F(RiiOffers, RewardedAnswerGrantsTheRewardAndClosesTheGamesFlowOnce) {
  Request();
  // The offer grew out of one ordinary interstitial request to the library.
  EXPECT_EQ(Library().CountOf("showInterstitial"), 1);
  kittest::TapUi(world_, Find("Full/Box/Rewarded/Button"));
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  ASSERT_TRUE(StepUntil([&] { return closed_ > 0; }));
  EXPECT_TRUE(YorvoKitRiiNotification::GetInstance().ShownObject().ActiveSelf()) << "the reward notification";
  // These frames serve two checks: the notification runs out, and a second, late close of the
  // game's flow would show in the count.
  Step(120);
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(YorvoKitRiiNotification::GetInstance().ShownObject().ActiveSelf()) << "gone after 2 s";
}

TEST_F(RiiOffers, CloseTheIconRunsOutAndTheFlowClosedOnlyOnce) {
  Request();
  kittest::TapUi(world_, Find("Full/Box/Title/Close"));
  ASSERT_TRUE(StepUntil([&] { return closed_ > 0; })) << "the interstitial closes the game's flow";
  // Closing the box does not end the offer at once: the icon is still there after the game's flow
  // has been closed.
  EXPECT_TRUE(Find("Icon")->ActiveSelf());
  world_.StepFrames(11 * 60, kittest::kDt);
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  Step(10);
  EXPECT_EQ(closed_, 1);
  // The offer is over: the next request (past the kit's 500 ms availability cache) is an offer again.
  clock_->Advance(20.0);
  Request();
}

TEST_F(RiiOffers, TheDocumentsWebPicturesComeFromTheLibrarysServer) {
  auto settings = QVManager::Instance().GetRemoteConfig()->game_settings;
  EXPECT_EQ(settings._riiConfigUi.find("pictures.invalid"), std::string::npos);
  // The check stops at the colon, as the port of the local picture server is not fixed here.
  EXPECT_NE(settings._riiConfigUi.find("http://127.0.0.1:"), std::string::npos);
  Request();
  auto* icon = Find("Full/Box/Reward/Icon")->GetComponent<CustomizableRewardIcon>();
  auto& client = engine::HttpClient::Of(world_);
  bool loaded = false;
  // The picture is fetched on another thread, so each round gives that worker real time and then
  // steps a frame. With full waits, 600 rounds of 20 ms give up after about 12 s.
  for (int i = 0; i < 600 && !loaded; ++i) {
    client.WaitForWorker(std::chrono::milliseconds(20));
    Step();
    auto sprite = icon->targetImage.Get()->GetSprite();
    // Having a sprite is not enough, since the template's own soft icon would also pass; only a
    // different one proves the download.
    loaded = sprite && sprite != icon->softIcon;
  }
  EXPECT_TRUE(loaded) << "the soft icon from the server replaces the template's";
  EXPECT_FALSE(log_.Contains("Image load failed"));
}

class RiiRemoveAdOffers : public RiiOffers {
 public:
  // Replaces the whole reward object, so nothing of the file's reward is left beside the new type
  // and duration.
  void Tune(native::PublisherConfig& config) override { config.rii.reward = {{"type", 4}, {"duration", 600}}; }
};

TEST_F(RiiRemoveAdOffers, ARemoveAdRewardHidesTheInPlayAdAndMakesTheNextOfferASkipNotification) {
  Request();
  kittest::TapUi(world_, Find("Full/Box/Rewarded/Button"));
  ASSERT_TRUE(StepUntil([&] { return closed_ == 1; }));
  EXPECT_EQ(Library().CountOf("hideInPlay"), 1);
  clock_->Advance(20.0);
  // Request() cannot be used here: it waits for the popup, and this time the popup must stay away.
  ASSERT_TRUE(YorvoKit::showInterstitial("ad_interstitial_level", [this] { ++closed_; }));
  ASSERT_TRUE(StepUntil([&] { return closed_ == 2; })) << "the skip closes the game's flow";
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  EXPECT_TRUE(YorvoKitRiiNotification::GetSkipInstance().ShownObject().ActiveSelf());
  Step(10);
  EXPECT_EQ(closed_, 2);
}

}  // namespace
