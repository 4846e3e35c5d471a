// The promotion slot: the choice between a cross-promotion line and the in-play ad by inplay_type
// and by value, the refresh on scaled game time, the re-show at a video's end, the handlers bound
// and unbound with the slot, a RemoveAd reward hiding what it shows, and the in-play ad's rectangle
// in rounded points.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/text_label.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/popups/yorvo_kit_rii_notification.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/prefabs/in_play_mediation_calculator.hpp"
#include "kit/prefabs/in_play_service.hpp"
#include "kit/prefabs/promo_box_resizer.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "tests/kit/cross_promo/cross_promo_fixture.hpp"

namespace {

using kittest::Line;
using YorvoKitInternal::AdsManager;
using YorvoKitInternal::CrossPromo;
using YorvoKitInternal::YorvoKitRiiNotification;
using YorvoKitInternal::InPlayMediationCalculator;
using YorvoKitInternal::InPlayMediationWinner;
using YorvoKitInternal::InPlayService;

// The two sides are compared as value per second on screen: the in-play ad's revenue times 100000
// over its time-out, against the line's cpm over its own. The in-play ad wins when the ratio of
// the two rates reaches the coefficient. First case: (0.0002 * 100000 / 15) / (1.0 / 15) = 20,
// which is at least 1.
TEST(InPlayMediation, TheWinnerRule) {
  struct Case {
    const char* name;
    double cpm;
    int crossTimeout;
    double revenue;
    int inPlayTimeout;
    float coef;
    bool force;
    InPlayMediationWinner winner;
  };
  const auto kInPlay = InPlayMediationWinner::InPlay;
  const auto kCross = InPlayMediationWinner::CrossPromo;
  // Equality goes to the in-play ad, and a revenue of 0 or below loses unless the ad is forced. A
  // time-out of 0 counts as 1, so the line's 2.0 / 1 beats 0.00001 * 100000 / 1 = 1. With
  // time-outs 30 and 1 the rates are about 0.067 and 1, a ratio of 15, and the in-play ad wins.
  const std::vector<Case> cases = {
      {"ratio 20 against coefficient 1", 1.0, 15, 0.0002, 15, 1.0f, false, kInPlay},
      {"ratio 20 against coefficient 25", 1.0, 15, 0.0002, 15, 25.0f, false, kCross},
      {"ratio exactly the coefficient", 1.0, 10, 0.00001, 10, 1.0f, false, kInPlay},
      {"cpm 0, positive revenue", 0.0, 15, 0.0001, 15, 1.0f, false, kInPlay},
      {"revenue 0", 5.0, 15, 0.0, 15, 1.0f, false, kCross},
      {"negative revenue", 5.0, 15, -1.0, 15, 1.0f, false, kCross},
      {"forced, whatever the values", 100.0, 15, 0.0, 15, 1.0f, true, kInPlay},
      {"time-outs 0 count as 1 s", 2.0, 0, 0.00001, 0, 1.0f, false, kCross},
      {"the shorter in-play time-out raises its rate", 2.0, 30, 0.00001, 1, 1.0f, false, kInPlay},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InPlayMediationCalculator::ChooseWinner(c.cpm, c.crossTimeout, c.revenue, c.inPlayTimeout, c.coef, c.force),
              c.winner)
        << c.name;
  }
}

TEST(InPlayMediation, PointsRoundHalfToEven) {
  // The halves are exact in a float, so they test the tie rule itself: 0.5 goes down to 0 and 1.5
  // up to 2, the even neighbours, while 2.49 and 2.51 round to the nearest. Negative ties behave
  // alike, -1.5 giving -2.
  const std::vector<std::pair<float, int>> cases = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.49f, 2},
                                                    {2.51f, 3}, {-0.5f, 0}, {-1.5f, -2}, {7.0f, 7}};
  for (auto [value, rounded] : cases) EXPECT_EQ(InPlayService::RoundHalfToEven(value), rounded) << value;
}

// Runs the real slot component against the kit and the loopback server. A test sets the lines and
// creatives first, then calls StartSlotKit, which loads them, then MakePromoSlot, and only then
// Show; SlotConfig turns Settings into the start configuration.
class CrossPromoSlotTest : public kittest::CrossPromoFixture {
 public:
  struct Settings {
    int inplayType = 0;
    int crossRefresh = 15;
    int inPlayRefresh = 20;
    std::string inplayId = "unit-1";
    bool inPlayAvailable = false;
    // Neither forced nor given a revenue, so by default this ad loses to a ready line in
    // mediation.
    nlohmann::ordered_json bestAd = {{"revenue", nullptr}, {"force", false}, {"ad_info", nlohmann::ordered_json::object()}};
  };

  native::PublisherConfig SlotConfig(const Settings& s) {
    native::PublisherConfig c = PromoConfig(std::nullopt, s.inplayType);
    // The text from PromoConfig is parsed, changed and written back, which keeps its other
    // settings. PromoConfig must have set it, as an empty optional may not be dereferenced.
    auto remote = nlohmann::json::parse(*c.remoteConfigText);
    remote["ads_settings"]["cross_refresh_timeout"] = s.crossRefresh;
    remote["ads_settings"]["inplay_refresh_timeout"] = s.inPlayRefresh;
    remote["ads_settings"]["inplay_id"] = s.inplayId;
    c.remoteConfigText = remote.dump();
    c.inPlayAvailable = s.inPlayAvailable;
    c.bestInPlayAd = s.bestAd;
    return c;
  }

  // Starts the kit; with the cross-promotion off the service never starts, so only Done is awaited.
  void StartSlotKit(const Settings& s) {
    Library(SlotConfig(s));
    StartKit();
    // The second condition lets configurations through that do not start the service; waiting for
    // IsStartOver alone would run into the limit there. A failed ASSERT_TRUE in a helper leaves
    // only the helper, and the calling test goes on.
    ASSERT_TRUE(StepNet([&] { return YorvoKit::isInitialized() && (Service().IsStartOver() || !Service().IsStarted()); }));
  }

  // "PromoSlot" (CrossPromo) with the box (button) and its video player below it, and the in-play
  // image and text beside the box.
  void MakePromoSlot() {
    root_ = world_.CreateGameObject("PromoSlot");
    // Kept inactive while the parts are added and wired, and switched on in the last step: the
    // slot binds its handlers to videoPlayer when it is enabled, so that field must be set by
    // then.
    root_->SetActive(false);
    auto* boxObject = world_.CreateGameObject("Box");
    boxObject->GetTransform().SetParent(&root_->GetTransform(), false);
    box_ = boxObject->AddComponent<engine::RectTransform>();
    box_->SetSizeDelta({320, 160});
    slotButton_ = boxObject->AddComponent<engine::Button>();
    auto* video = world_.CreateGameObject("Video");
    video->GetTransform().SetParent(&boxObject->GetTransform(), false);
    slotPlayer_ = video->AddComponent<engine::VideoPlayer>();
    slotImage_ = video->AddComponent<engine::RawImage>();
    auto* inPlayImageObject = world_.CreateGameObject("InPlayImage");
    inPlayImageObject->GetTransform().SetParent(&root_->GetTransform(), false);
    inPlayImage_ = inPlayImageObject->AddComponent<engine::Image>();
    inPlayImageObject->SetActive(false);
    auto* inPlayTextObject = world_.CreateGameObject("InPlayText");
    inPlayTextObject->GetTransform().SetParent(&root_->GetTransform(), false);
    inPlayText_ = inPlayTextObject->AddComponent<engine::TextLabel>();
    inPlayTextObject->SetActive(false);
    slot_ = root_->AddComponent<CrossPromo>();
    slot_->promoRect = box_;
    slot_->inPlayImage = inPlayImage_;
    slot_->inPlayText = inPlayText_;
    slot_->videoPlayer = slotPlayer_;
    slot_->promoButton = slotButton_;
    root_->SetActive(true);
  }

  // ActiveSelf reads the object's own switch, whatever its parents are doing, so both answers
  // reflect what the slot itself set.
  bool BoxShown() const { return box_->GetGameObject().ActiveSelf(); }
  bool InPlayShown() const { return inPlayImage_->GetGameObject().ActiveSelf(); }

  // The world owns these objects; the pointers are stale after world_.Destroy(root_) until
  // MakePromoSlot fills them again.
  engine::GameObject* root_ = nullptr;
  engine::RectTransform* box_ = nullptr;
  engine::Button* slotButton_ = nullptr;
  engine::VideoPlayer* slotPlayer_ = nullptr;
  engine::RawImage* slotImage_ = nullptr;
  engine::Image* inPlayImage_ = nullptr;
  engine::TextLabel* inPlayText_ = nullptr;
  CrossPromo* slot_ = nullptr;
};

TEST_F(CrossPromoSlotTest, TheMediatedShowTable) {
  auto ad = [](std::optional<double> revenue, bool force) {
    return nlohmann::ordered_json{{"revenue", revenue ? nlohmann::ordered_json(*revenue) : nlohmann::ordered_json()},
                                  {"force", force},
                                  {"ad_info", {{"network", "sim"}}}};
  };
  enum class Shown { None, Cross, InPlay };
  struct Case {
    std::string name;
    int type;
    bool lineReady;
    bool inPlayAvailable;
    nlohmann::ordered_json bestAd;
    double cpm;
    Shown shown;
    std::optional<int> compareWinner;  // the "qv_inplay_compare" event's param1, when one is sent
    std::string logged;
  };
  // Type 0 is the line only, 1 the in-play ad only, 2 mediation and 3 off. The compare event comes
  // only in mediation, with both sides available and an ad that has a revenue and is not forced:
  // 0.0002 * 100000 = 20 beats cpm 1 and reports 1, while 0.000001 * 100000 = 0.1 loses to 100 and
  // reports 0.
  const std::vector<Case> cases = {
      {"cross-promotion with a line", 0, true, false, ad(std::nullopt, false), 1.0, Shown::Cross, std::nullopt, ""},
      {"cross-promotion without a ready line", 0, false, false, ad(std::nullopt, false), 1.0, Shown::None, std::nullopt, ""},
      {"in-play available", 1, true, true, ad(std::nullopt, false), 1.0, Shown::InPlay, std::nullopt,
       "[InPlayService] ShowInPlay called with: posX="},
      {"in-play not available", 1, true, false, ad(std::nullopt, false), 1.0, Shown::None, std::nullopt, ""},
      {"mediation, no in-play, a line", 2, true, false, ad(0.1, false), 1.0, Shown::Cross, std::nullopt, ""},
      {"mediation, nothing at all", 2, false, false, ad(0.1, false), 1.0, Shown::None, std::nullopt, ""},
      {"mediation, in-play and no line", 2, false, true, ad(0.1, false), 1.0, Shown::InPlay, std::nullopt, ""},
      {"mediation, a forced in-play ad", 2, true, true, ad(0.0, true), 1000.0, Shown::InPlay, std::nullopt, ""},
      {"mediation, an ad without revenue", 2, true, true, ad(std::nullopt, false), 1.0, Shown::Cross, std::nullopt, ""},
      {"mediation, in-play worth 20 times more", 2, true, true, ad(0.0002, false), 1.0, Shown::InPlay, 1, ""},
      {"mediation, the line worth more", 2, true, true, ad(0.000001, false), 100.0, Shown::Cross, 0, ""},
      {"disabled", 3, true, true, ad(0.1, false), 1.0, Shown::None, std::nullopt, ""},
      {"unsupported type", 7, true, true, ad(0.1, false), 1.0, Shown::None, std::nullopt,
       "[QVPromo] Unsupported inplay_type: 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    for (const auto& f : std::filesystem::directory_iterator(folder_)) std::filesystem::remove_all(f.path());
    log_.Sink().Clear();
    const std::size_t requestsBefore = Requests("/promo/v1").size();
    auto line = Line("m", "m.png", "image", Base());
    line["cpm"] = c.cpm;
    SetLines({line});
    SetCreative("m.png", c.lineReady ? kittest::SolidPng(2, 2, 5, 5, 5) : std::string());
    // Replaces the line with one whose creative name was not set up on the server, so the line
    // arrives but stays not ready.
    if (!c.lineReady) SetLines({Line("m", "missing.png", "image", Base())});
    Settings s;
    s.inplayType = c.type;
    s.inPlayAvailable = c.inPlayAvailable;
    s.bestAd = c.bestAd;
    StartSlotKit(s);
    EXPECT_EQ(Requests("/promo/v1").size() - requestsBefore, c.type == 0 || c.type == 2 ? 1u : 0u)
        << "only cross-promotion and mediation start the service";
    MakePromoSlot();
    EXPECT_FALSE(BoxShown()) << "the box starts hidden";
    slot_->Show();

    EXPECT_EQ(BoxShown(), c.shown == Shown::Cross);
    EXPECT_EQ(InPlayShown(), c.shown == Shown::InPlay);
    EXPECT_EQ(Events("cross_show").size(), c.shown == Shown::Cross ? 1u : 0u);
    EXPECT_EQ(Library().CountOf("showInPlay"), c.shown == Shown::InPlay ? 1 : 0);
    EXPECT_EQ(slot_->IsRefreshPending(), c.shown != Shown::None);
    // Only a cross-promotion is marked shown (its video's end shows again); an in-play ad is not.
    EXPECT_EQ(slot_->IsCrossPromoShown(), c.shown == Shown::Cross);
    auto compare = Events("qv_inplay_compare");
    ASSERT_EQ(compare.size(), c.compareWinner ? 1u : 0u);
    if (c.compareWinner) {
      EXPECT_EQ(compare[0].args.Get<std::int64_t>(1), *c.compareWinner);
      auto lineJson = nlohmann::json::parse(compare[0].args.Get<std::string>(5));
      EXPECT_EQ(lineJson["external_id"], "m");
      EXPECT_EQ(lineJson["cpm"], c.cpm);
      auto adJson = nlohmann::json::parse(compare[0].args.Get<std::string>(6));
      EXPECT_EQ(adJson["network"], "sim");
      EXPECT_EQ(adJson["force"], false);
      // The event reports the revenue converted to a cpm, 20 for 0.0002; the comparison allows for
      // rounding in the product.
      EXPECT_DOUBLE_EQ(adJson["cpm"].get<double>(), c.bestAd["revenue"].get<double>() * 100000.0);
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(log_.Contains(c.logged)) << c.logged;
    }
    // The slot is destroyed while its kit is still alive, before the next case resets the library.
    world_.Destroy(root_);
    Step();
  }
}

TEST_F(CrossPromoSlotTest, TheRefreshComesOnScaledGameTimeAtLeastOneSecondLater) {
  struct Case {
    int crossRefresh;
    float timeScale;
    int framesBefore;  // frames of 1/60 s after which no refresh has come yet
    int framesAfter;   // ... and after which it has
  };
  // The frame counts follow from 60 per second with five to spare each way. A refresh of 0 s is
  // raised to 1 s, due near frame 60; 2 s is due near 120, and at half speed near 240, as the wait
  // runs on game time.
  const std::vector<Case> cases = {{0, 1.0f, 55, 65}, {2, 1.0f, 115, 125}, {2, 0.5f, 235, 245}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.crossRefresh) + " s at scale " + std::to_string(c.timeScale));
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    // Two lines, so the refresh can be told from a repeat by its id "b".
    SetLines({Line("a", "a.png", "image", Base()), Line("b", "b.png", "image", Base())});
    SetCreative("a.png", kittest::SolidPng(2, 2, 5, 5, 5));
    SetCreative("b.png", kittest::SolidPng(2, 2, 6, 6, 6));
    Settings s;
    s.crossRefresh = c.crossRefresh;
    StartSlotKit(s);
    MakePromoSlot();
    engine::Time::SetTimeScale(c.timeScale);
    const std::size_t shows = Events("cross_show").size();
    slot_->Show();
    Step(c.framesBefore);
    EXPECT_EQ(Events("cross_show").size(), shows + 1);
    Step(c.framesAfter - c.framesBefore);
    // One show from the call and one from the refresh. Reaching the later frame count also proves
    // that no third has come.
    ASSERT_EQ(Events("cross_show").size(), shows + 2) << "the refresh showed the next line";
    EXPECT_EQ(Events("cross_show").back().args.Get<std::string>(6), "b");
    slot_->Hide();
    // Hide must cancel the pending refresh: with the slot still shown, this many frames would
    // bring another one.
    Step(c.framesAfter);
    EXPECT_EQ(Events("cross_show").size(), shows + 2) << "a hidden slot is not refreshed";
    EXPECT_FALSE(BoxShown());
    // The time scale is global and would slow later cases and tests.
    engine::Time::SetTimeScale(1.0f);
    world_.Destroy(root_);
    Step();
  }
}

TEST_F(CrossPromoSlotTest, AVideoEndShowsAgainAndDisableRemovesExactlyTheHandlersEnableAdded) {
  SetLines({Line("a", "a.png", "image", Base())});
  SetCreative("a.png", kittest::SolidPng(2, 2, 5, 5, 5));
  StartSlotKit(Settings{});
  MakePromoSlot();
  EXPECT_EQ(slotPlayer_->EndReached.Count(), 1);
  EXPECT_EQ(slotPlayer_->ErrorReceived.Count(), 1);
  slot_->Show();
  // Fired by hand, as the line is a picture and plays no video. With a single line, the next ready
  // line is the same one again.
  slotPlayer_->EndReached.Invoke(slotPlayer_);
  EXPECT_EQ(Events("cross_show").size(), 2u) << "the end of the video shows the slot again";
  slotPlayer_->ErrorReceived.Invoke(slotPlayer_, "decoder gave up");
  EXPECT_TRUE(log_.Contains("[CrossPromo][OnVideoPlayerError] VideoPlayer error: decoder gave up"));
  EXPECT_FALSE(BoxShown());

  // The configuration switches the cross-promotion off while the slot is enabled; disabling it still
  // removes its two handlers, and no other.
  int othersCalled = 0;
  // A handler the slot does not own. It raises the count to 2, and after the disabling it must be
  // the one left, which the call through it confirms.
  slotPlayer_->EndReached.Add([&](engine::VideoPlayer*) { ++othersCalled; });
  auto remote = nlohmann::json::parse(*SlotConfig(Settings{}).remoteConfigText);
  // Type 1 turns the cross-promotion off. Were the removal to depend on the current setting, the
  // handlers bound under the old one would stay attached to the player.
  remote["runtime"]["inplay_type"] = 1;
  Library().DeliverRemoteConfig(remote.dump());
  ASSERT_TRUE(StepUntil([] { return !CrossPromo::IsCrossPromoEnabled(); }));
  slot_->SetEnabled(false);
  EXPECT_EQ(slotPlayer_->EndReached.Count(), 1);
  EXPECT_EQ(slotPlayer_->ErrorReceived.Count(), 0);
  slotPlayer_->EndReached.Invoke(slotPlayer_);
  EXPECT_EQ(othersCalled, 1);
  // Enabled again with the cross-promotion off: nothing is bound.
  slot_->SetEnabled(true);
  EXPECT_EQ(slotPlayer_->ErrorReceived.Count(), 0);
}

TEST_F(CrossPromoSlotTest, AVideoLinePlaysOnTheRawImageAndItsEndShowsTheNextLine) {
  SetLines({Line("v", "city.mp4", "video", Base()), Line("p", "p.png", "image", Base())});
  SetCreative("city.mp4", kittest::ReadText(std::string(PUZZLE_SOURCE_DIR) + "/content/native/promo/city.mp4"));
  SetCreative("p.png", kittest::SolidPng(4, 4, 0, 200, 0));
  StartSlotKit(Settings{});
  MakePromoSlot();
  slot_->Show();
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(slotPlayer_->Source(), folder_ + "/crosspromo_v.mp4");
  EXPECT_FALSE(slotPlayer_->IsLooping());
  EXPECT_EQ(slotImage_->GetTexture(), slotPlayer_->GetTexture()) << "the raw image shows the video's picture";
  // A few frames give the player time to start and deliver a picture; 160 by 96 is the size of the
  // clip.
  Step(4);
  EXPECT_TRUE(slotPlayer_->IsPlaying());
  EXPECT_EQ(slotImage_->GetTexture()->Width(), 160);
  EXPECT_EQ(slotImage_->GetTexture()->Height(), 96);
  // The clip lasts 2 s; its end shows the slot again, with the next line: the picture.
  ASSERT_TRUE(StepUntil([&] { return Events("cross_show").size() == 2; }, 200));
  EXPECT_EQ(Events("cross_show").back().args.Get<std::string>(6), "p");
  EXPECT_EQ(slotImage_->GetTexture()->Width(), 4);
  EXPECT_FALSE(log_.Contains("OnVideoPlayerError"));
}

}  // namespace

namespace {

// A reward of the reward-instead-of-interstitial offer while the slot shows a creative: RemoveAd
// hides the creative (box off, the click unbound) and asks the native side to hide the in-play ad,
// before the reward's notification shows; the other kinds leave the slot as it is.
TEST_F(CrossPromoSlotTest, ARemoveAdRewardHidesTheShownCreativeAndTheInPlayAdAndTheNotificationShows) {
  SetLines({Line("a", "a.png", "image", Base()), Line("b", "b.png", "image", Base())});
  SetCreative("a.png", kittest::SolidPng(2, 2, 5, 5, 5));
  SetCreative("b.png", kittest::SolidPng(2, 2, 6, 6, 6));
  StartSlotKit(Settings{});
  MakePromoSlot();
  struct Case {
    const char* reward;
    bool hides;
    const char* notification;
  };
  // Only type 4 hides the slot. Its duration of 1800 s is shown as 30 min, and the amount 40 of
  // type 0 becomes "+40 coins"; type 3 has its text left unchecked.
  for (const Case& c : {Case{R"({"type":0,"amount":40})", false, "+40 coins"},
                        Case{R"({"type":3,"duration":600})", false, nullptr},
                        Case{R"({"type":4,"duration":1800})", true, "No ads for 30 min"}}) {
    SCOPED_TRACE(c.reward);
    slot_->Show();
    ASSERT_TRUE(BoxShown());
    ASSERT_TRUE(StepNet([&] { return !Requests("/imp").empty(); }));
    const int hideInPlay = Library().CountOf("hideInPlay");
    const std::size_t clicks = Requests("/click").size();

    // The reward is handled within this call: the checks that follow run no frame in between.
    AdsManager::Instance().OnRewardInsteadInterstitialReceived(c.reward);
    EXPECT_EQ(BoxShown(), !c.hides);
    EXPECT_EQ(Library().CountOf("hideInPlay") - hideInPlay, c.hides ? 1 : 0);
    auto& note = YorvoKitRiiNotification::GetInstance();
    EXPECT_TRUE(note.ShownObject().ActiveSelf()) << "the notification shows";
    if (c.notification) {
      auto* text = note.GetTransform().Find("Root/Box/Reward/Amount")->GetComponent<CustomizableRewardText>();
      EXPECT_EQ(text->TargetText()->GetText(), c.notification);
    }
    slotButton_->OnClick().Invoke();
    if (c.hides) {
      // Nothing signals a click that does not happen, so the test lets 30 frames, half a second,
      // pass.
      Step(30);
    } else {
      ASSERT_TRUE(StepNet([&] { return Requests("/click").size() == clicks + 1; }));
    }
    EXPECT_EQ(Requests("/click").size(), clicks + (c.hides ? 0 : 1)) << "a hidden creative takes no click";
    // At 60 frames per second this is 2.5 s, so the notification is over before the next case
    // shows another.
    Step(150);  // the notification's 2 s
  }
}

TEST(PromoBoxResizer, TheStatusLineTable) {
  engine::World world;
  struct Case {
    const char* name;
    bool scaler;
    engine::ScaleMode mode;
    bool override;
    engine::Vector2 box;
    std::string status;
  };
  // The needed side is 0.4375 of the reference width: 1440 gives 630, 1080 gives 472.5, shown as
  // 473, and 1600 gives 700. Both sides of the box have to reach it, so 480 by 470 is too small
  // for its height. The printed size drops the fraction: 629.7 appears as 629.
  const std::vector<Case> cases = {
      {"fallback, large enough", false, engine::ScaleMode::ScaleWithScreenSize, false, {630, 700},
       "Ref 1440\u00d72960 (fallback (1440\u00d72960)) | need \u2265 630 px | current 630\u00d7700 px | OK"},
      {"fallback, a hair short", false, engine::ScaleMode::ScaleWithScreenSize, false, {629.7f, 700},
       "Ref 1440\u00d72960 (fallback (1440\u00d72960)) | need \u2265 630 px | current 629\u00d7700 px | TOO SMALL"},
      {"canvas scaler", true, engine::ScaleMode::ScaleWithScreenSize, false, {480, 470},
       "Ref 1080\u00d71920 (CanvasScaler) | need \u2265 473 px | current 480\u00d7470 px | TOO SMALL"},
      {"scaler of constant pixel size", true, engine::ScaleMode::ConstantPixelSize, false, {640, 640},
       "Ref 1440\u00d72960 (fallback (1440\u00d72960)) | need \u2265 630 px | current 640\u00d7640 px | OK"},
      {"override", true, engine::ScaleMode::ScaleWithScreenSize, true, {700, 700},
       "Ref 1600\u00d73200 (override) | need \u2265 700 px | current 700\u00d7700 px | OK"},
  };
  for (const auto& c : cases) {
    auto* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    // Without a scaler, or with one in constant pixel size, the reference is the fallback 1440 by
    // 2960.
    if (c.scaler) {
      auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
      scaler->SetUiScaleMode(c.mode);
      scaler->SetReferenceResolution({1080, 1920});
    }
    auto* boxObject = world.CreateGameObject("Box");
    boxObject->GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* rect = boxObject->AddComponent<engine::RectTransform>();
    // Both anchors at one point make the size delta the size of the box, whatever the canvas
    // measures.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(c.box);
    auto* resizer = boxObject->AddComponent<YorvoKitInternal::PromoBoxResizer>();
    resizer->overrideReferenceResolution = c.override;
    // Set in every case, so the cases without the switch also prove that the value alone has no
    // effect.
    resizer->overrideRes = {1600, 3200};
    resizer->Recalculate();
    EXPECT_EQ(resizer->status, c.status) << c.name;
    world.Destroy(canvas);
    world.Step(1.0f / 60.0f);
  }
  // Without a RectTransform there is nothing to measure, and Recalculate reports that in the
  // status instead of a size.
  auto* bare = world.CreateGameObject("Bare")->AddComponent<YorvoKitInternal::PromoBoxResizer>();
  bare->Recalculate();
  EXPECT_EQ(bare->status, "RectTransform not found");
}

}  // namespace
