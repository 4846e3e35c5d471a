// The reward-instead-of-interstitial flow around the popup: offers that cannot show (no template, a
// failing restyle), skip requests with and without their notification, the reward granted (the
// game's listener, RemoveAd, broken reward data), and the notifications' 2 s of real time.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/prefabs/yorvo_kit_assets.hpp"
#include "kit/ui/customizable_component.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/rii_dynamic_layout_builder.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

// A block whose restyle fails, as a broken template element would.
class ThrowingBlock : public CustomizableComponent {
 public:
  // The exception's text is what the failing restyle test later looks for in the log line and in
  // the error event.
  void ApplyInternal(const RCRiiBlockConfigDTO&) override { throw std::runtime_error("boom"); }
};

// Starts the kit with a chosen customization document and calls the ads manager's native callbacks
// directly. Those calls are handled before they return, so most tests check results without
// stepping a frame.
class RiiFlow : public kittest::KitFixture {
 public:
  // The document goes into the remote configuration before the library is created, as the kit
  // reads it from there while starting. It is stored as a JSON string inside the configuration,
  // not as a nested object.
  void Init(const std::string& document = "") {
    auto config = kittest::FastConfig();
    auto remote = nlohmann::ordered_json::parse(*config.remoteConfigText);
    remote["game_settings"]["rii_config_ui"] = document;
    config.remoteConfigText = remote.dump();
    Library(config);
    // Kept so that tests can add reward listeners to the same configuration object the kit was
    // started with.
    config_ = StartKit();
    ASSERT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); }));
    YorvoKitDebug::SetDebugFlag(true);
    // Lets the native side accept the reward flow; without this Ask has no agreed offer to build
    // on.
    Library().Answer("showRewardInsteadInterstitial", engine::JavaValue(true));
  }
  // Opens the flow whose state and close callbacks the tests count. An offer or a skip sent
  // afterwards reports to these two.
  void Ask() {
    ASSERT_TRUE(AdsManager::Instance().ShowInterstitialOrRewarded(
        "ad_interstitial_level", 0, [this](int s) { states_.push_back(s); }, [this] { ++closed_; }));
  }
  // A resource store whose registry holds no templates (before anything loads the shipped one).
  void EmptyRegistry() {
    std::filesystem::create_directories(folder_ + "/store");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the content root is switched to its folder.
    std::ofstream(folder_ + "/store/YorvoKitAssets.asset") << R"({"type": "YorvoKitAssets", "fields": {}})";
    engine::Resources::SetContentRoot(folder_ + "/store");
  }
  // Returns all actions since the library was created, not just new ones, so an unchanged list
  // after more frames also proves that nothing was sent twice.
  std::vector<int> Actions() {
    std::vector<int> out;
    for (auto& c : Library().CallsOf("handleRewardInsteadInterstitialAction")) out.push_back(c.args.Get<int>(0));
    return out;
  }

  std::shared_ptr<YorvoKitConfig> config_;
  std::vector<int> states_;
  int closed_ = 0;
};

TEST_F(RiiFlow, AnOfferWithoutATemplateEndsAtOnceWithTheTimeRestored) {
  // Must come before Init, or the kit could already hold the shipped templates.
  EmptyRegistry();
  Init();
  Ask();
  engine::Time::SetTimeScale(0.0f);  // as a full view left it
  engine::Time::SetFixedDeltaTime(0.0f);
  // The first argument picks the view, 1 for the full one, and the second gives the seconds. With
  // no popup to show, the offer has to end as if its time had run out, so the native side is not
  // left waiting for an answer.
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(1, 10, R"({"type":0,"amount":5})");
  EXPECT_EQ(log_.Count("[YorvoKit Tarnell][Error]: RII popup prefab is not configured."), 1);
  EXPECT_EQ(Actions(), std::vector<int>{2}) << "Timeout, once";
  EXPECT_EQ(states_, std::vector<int>{0}) << "Closed";
  // Both values were set to zero above, so 1 and 0.02 can only come from the flow restoring them.
  // A game left at scale 0 would stand still.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  // Half a second more, to catch a timeout sent again by a later frame.
  Step(30);
  EXPECT_EQ(Actions(), std::vector<int>{2});
}

TEST_F(RiiFlow, AFailingRestyleEndsTheOfferWithItsErrorLineAndEvent) {
  // The document names the block that is added under the title below; only a block listed here is
  // restyled, which is what makes it throw.
  Init(R"({"popup":{"rows":[{"id":"Title[0]","blocks":[{"id":"Broken[2]"}]}]}})");
  Ask();
  YorvoKitRiiPopup& popup = YorvoKitRiiPopup::GetInstance();
  engine::Transform* title = popup.GetTransform().Find("Full/Box/Title");
  ASSERT_NE(title, nullptr);
  // Added to the live popup before the offer arrives, because the restyle runs while the offer is
  // being shown.
  engine::GameObject* broken = engine::GameObject::Create("Broken", *title);
  broken->AddComponent<engine::RectTransform>();
  broken->AddComponent<ThrowingBlock>();
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(1, 10, R"({"type":0,"amount":5})");
  EXPECT_EQ(log_.Count("RII popup UI setup failed: boom"), 1);
  auto events = Events("qv_rii_error");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args.Get<std::string>(5), "popup");
  EXPECT_EQ(events[0].args.Get<std::string>(6), "boom");
  EXPECT_EQ(Actions(), std::vector<int>{2});
  EXPECT_EQ(states_, std::vector<int>{0});
  // The exception comes in the middle of the setup, so both views are checked: neither may stay on
  // screen once the offer has ended.
  EXPECT_FALSE(popup.popupRoot.Get()->ActiveSelf());
  EXPECT_FALSE(popup.iconRoot.Get()->ActiveSelf());
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(RiiFlow, BrokenRewardDataOfAnOfferIsReportedAndTheOfferShowsTheEmptyReward) {
  Init();
  Ask();
  // Unlike a failing restyle, unreadable reward data does not end the offer. The popup still opens
  // with an empty reward, and the event carries the raw text that could not be parsed.
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(1, 10, "{not json");
  EXPECT_EQ(log_.Count("[RII] Failed to parse RII UI reward data."), 1);
  auto events = Events("qv_rii_error");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args.Get<std::string>(5), "Failed to parse RII UI reward data.");
  EXPECT_EQ(events[0].args.Get<std::string>(6), "{not json");
  ASSERT_TRUE(YorvoKitRiiPopup::IsShowing());
  auto* icon = YorvoKitRiiPopup::GetInstance().GetTransform().Find("Full/Box/Reward/Icon")->GetComponent<CustomizableRewardIcon>();
  EXPECT_EQ(icon->GetCurrentRewardType(), QVRiiRewardType::Empty);
}

TEST_F(RiiFlow, ASkipRequestShowsTheSkipNotificationAndRunsTheCloseCallbackOnce) {
  Init();
  Ask();
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(1, 10, R"({"type":0,"amount":5})");
  ASSERT_TRUE(YorvoKitRiiPopup::IsShowing());
  // Kind 2 is the skip request. It carries no seconds and no reward, closes the popup that is
  // showing and puts the skip notification in its place.
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(2, 0, "");
  EXPECT_FALSE(YorvoKitRiiPopup::IsShowing());
  auto& skip = YorvoKitRiiNotification::GetSkipInstance();
  EXPECT_TRUE(skip.ShownObject().ActiveSelf());
  EXPECT_EQ(skip.RewardType(), QVRiiRewardType::Skip);
  EXPECT_EQ(closed_, 1);
  // An interstitial that reports its closing later must not run the callback again, so the skip
  // has to forget it once it has run.
  AdsManager::Instance().OnInterstitialClosed();
  EXPECT_EQ(closed_, 1) << "the close callback was dropped";
}

TEST_F(RiiFlow, ASkipRequestRunsTheCloseCallbackEvenWithoutItsNotification) {
  EmptyRegistry();
  Init();
  Ask();
  // The missing notification is only logged. The game waits for its close callback to go on, so
  // that one has to run whether or not there is something to show.
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(2, 0, "");
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(log_.Count("YorvoKit RII notification prefab is not configured."), 1);
  // A repeated skip finds no callback left, and the count stays at one.
  AdsManager::Instance().OnRewardInsteadInterstitialUiStart(2, 0, "");
  EXPECT_EQ(closed_, 1);
}

TEST_F(RiiFlow, TheRewardReachesTheGamesListenerForItsKinds) {
  Init();
  std::vector<QVRewardData> got;
  // Collects what the game would receive. The list is emptied before each case, so its size tells
  // whether this case reached the listener.
  config_->adRewardReceived.Add([&](const QVRewardData& d) { got.push_back(d); });
  struct Case {
    int type;
    bool listener;
  };
  // Kinds 0, 1 and 5 are handed to the game; the others, 99 among them, are not, though the
  // notification shows for them as well.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{5, true}, Case{2, false}, Case{3, false}, Case{6, false},
                       Case{7, false}, Case{99, false}}) {
    got.clear();
    AdsManager::Instance().OnRewardInsteadInterstitialReceived(
        nlohmann::ordered_json{{"type", c.type}, {"amount", 40}, {"duration", 60}, {"localization_code", "k"}}.dump());
    // Fatal, because the checks below read the first entry.
    ASSERT_EQ(got.size(), c.listener ? 1u : 0u) << c.type;
    if (c.listener) {
      EXPECT_EQ(static_cast<int>(got[0].rewardType), c.type);
      EXPECT_EQ(got[0].amount, 40);
      EXPECT_EQ(got[0].duration, 60);
      EXPECT_EQ(got[0].localizationCode, "k");
    }
    EXPECT_TRUE(YorvoKitRiiNotification::GetInstance().ShownObject().ActiveSelf()) << c.type;
  }
  // None of the kinds above touches the in-play ad, so the count of 1 below belongs to kind 4
  // alone.
  EXPECT_EQ(Library().CountOf("hideInPlay"), 0);
  // The duration is in seconds and the text shows minutes: 1800 / 60 = 30.
  AdsManager::Instance().OnRewardInsteadInterstitialReceived(R"({"type":4,"duration":1800})");
  EXPECT_EQ(Library().CountOf("hideInPlay"), 1) << "RemoveAd hides the in-play ad";
  auto* text = YorvoKitRiiNotification::GetInstance().GetTransform().Find("Root/Box/Reward/Amount")->GetComponent<CustomizableRewardText>();
  EXPECT_EQ(text->TargetText()->GetText(), "No ads for 30 min");
}

TEST_F(RiiFlow, BrokenRewardDataIsReportedAndNothingShows) {
  Init();
  int calls = 0;
  config_->adRewardReceived.Add([&](const QVRewardData&) { ++calls; });
  // Without readable data there is no reward to grant, so neither the listener nor the
  // notification may react, and the raw text goes into the event.
  AdsManager::Instance().OnRewardInsteadInterstitialReceived("[1,2");
  EXPECT_EQ(log_.Count("[RII] Failed to parse RII reward data."), 1);
  auto events = Events("qv_rii_error");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].args.Get<std::string>(6), "[1,2");
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(YorvoKitRiiNotification::GetInstance().ShownObject().ActiveSelf());
}

TEST_F(RiiFlow, ANotificationShowsForTwoSecondsOfRealTimeAndANewShowRestartsThem) {
  Init();
  auto& note = YorvoKitRiiNotification::GetInstance();
  engine::Time::SetTimeScale(0.0f);  // real time counts, not game time
  AdsManager::Instance().OnRewardInsteadInterstitialReceived(R"({"type":0,"amount":3})");
  // 90 frames are 1.5 s, so the first show has half a second left when the second one arrives.
  world_.StepFrames(90, kittest::kDt);
  EXPECT_TRUE(note.ShownObject().ActiveSelf());
  AdsManager::Instance().OnRewardInsteadInterstitialReceived(R"({"type":0,"amount":4})");
  // By now 3 s have passed since the first show. The notification is still up only because the
  // second show started the 2 s anew.
  world_.StepFrames(90, kittest::kDt);
  EXPECT_TRUE(note.ShownObject().ActiveSelf()) << "1.5 s after the second show";
  // Makes 130 frames, about 2.2 s, since the second show.
  world_.StepFrames(40, kittest::kDt);
  EXPECT_FALSE(note.ShownObject().ActiveSelf());
  // The time scale is shared by the whole engine, so it is set back for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(RiiFlow, ANotificationWithoutRootHidesItsOwnObject) {
  Init();
  engine::GameObject* go = engine::GameObject::Create("Bare");
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>();
  auto* note = go->AddComponent<YorvoKitRiiNotification>();
  RCRiiRewardItemDTO reward;
  go->SetActive(false);
  go->SetActive(true);
  note->Show(reward, nullptr);
  // With no root assigned, the shown object falls back to the component's own, and both the
  // showing and the timed hiding then act on it.
  EXPECT_EQ(&note->ShownObject(), go);
  EXPECT_TRUE(go->ActiveSelf());
  world_.StepFrames(130, kittest::kDt);
  EXPECT_FALSE(go->ActiveSelf());
  // The object is hidden at this point, so a show without a reward must leave it hidden.
  note->Show(std::nullopt, nullptr);
  EXPECT_FALSE(go->ActiveSelf()) << "no reward: nothing";
}

}  // namespace
