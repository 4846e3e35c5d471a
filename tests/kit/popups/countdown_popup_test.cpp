// The countdown before an interstitial (the facade's showInterstitialWithPopup): the given seconds
// or the remote delay, its three events, the interstitial at its end, and the close callback run
// exactly once on every path; the box check of the reward popup.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/popups/rii_box_resizer.hpp"
#include "kit/popups/yorvo_kit_interstitial_circle_popup.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

// Runs the countdown popup through the facade on simulated frames and checks it against the calls
// and events recorded by the library double. A request either is declined at once or puts the
// popup on screen; the popup then counts down in stepped time, hides with an event and hands over
// to the interstitial, whose closing runs the caller's callback. The fixture's two counters record
// the callbacks, so a test reads them after each stretch of time to catch a missing or a repeated
// call. The last test stands apart and checks the box resizer in a world of its own.
class Countdown : public kittest::KitFixture {
 public:
  void SetUp() override {
    InitAndWait();
    YorvoKitDebug::SetDebugFlag(true);
  }
  // The result says whether the countdown was accepted. Both callbacks capture the fixture, so
  // calls made many frames later still land in its counters.
  bool Ask(const std::string& place, int countdown) {
    return YorvoKit::showInterstitialWithPopup(place, countdown, [this] { ++shown_; }, [this] { ++closed_; });
  }
  // Sixty frames of kDt make one second. Rounding keeps a product that falls just under a whole
  // number, as float times 60 can, from losing a frame: 1.6 s is 96 frames.
  void Seconds(float s) { world_.StepFrames(static_cast<int>(std::lround(s * 60)), kittest::kDt); }
  YorvoKitInterstitialCirclePopup& Popup() { return *YorvoKitInterstitialCirclePopup::GetInstance(); }

  int shown_ = 0;
  int closed_ = 0;
};

TEST_F(Countdown, TheGivenSecondsCountDownThenTheInterstitialShowsAndClosesOnce) {
  ASSERT_TRUE(Ask("ad_interstitial_menu", 3));
  EXPECT_EQ(shown_, 1);
  EXPECT_TRUE(Popup().GetGameObject().ActiveSelf());
  EXPECT_EQ(Popup().timerText.Get()->GetText(), "3");
  auto show = Events("qv_interstitial_popup_show");
  // Fatal, because the lines below index the first event.
  ASSERT_EQ(show.size(), 1u);
  EXPECT_EQ(show[0].args.Get<std::int64_t>(2), 3);
  EXPECT_EQ(show[0].args.Get<std::string>(5), "ad_interstitial_menu");
  Seconds(1.5f);
  // After 90 frames 1.5 s of the 3 are left: the text rounds up to 2 while the bar shows the exact
  // half.
  EXPECT_EQ(Popup().timerText.Get()->GetText(), "2");
  EXPECT_NEAR(Popup().progressBar.Get()->FillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(Library().CountOf("showInterstitial"), 0);
  // 1.5 s and 1.6 s make 3.1 s, just past the end of the countdown.
  Seconds(1.6f);
  EXPECT_FALSE(Popup().GetGameObject().ActiveSelf());
  auto hide = Events("qv_interstitial_popup_hide");
  ASSERT_EQ(hide.size(), 1u);
  EXPECT_EQ(hide[0].args.Get<std::string>(5), "ad_interstitial_menu");
  // The last argument carries the reason of a forced hide, so it stays empty when the time simply
  // ran out.
  EXPECT_EQ(hide[0].args.Get<std::string>(6), "");
  EXPECT_EQ(Library().CountOf("showInterstitial"), 1);
  // The callback waits for the interstitial to close, which takes further frames after the popup
  // has hidden. The extra second that follows gives a second call the time to show up.
  ASSERT_TRUE(StepUntil([&] { return closed_ > 0; }));
  Seconds(1.0f);
  EXPECT_EQ(closed_, 1);
}

// A zero asks for the configured delay, here 5 s, yet the event keeps the caller's own number. The
// popup still shows at 4.9 s and is gone at 5.1 s.
TEST_F(Countdown, ZeroCountsTheRemoteDelayButReportsZero) {
  ASSERT_TRUE(Ask("ad_interstitial_menu", 0));
  EXPECT_EQ(Events("qv_interstitial_popup_show")[0].args.Get<std::int64_t>(2), 0);
  EXPECT_EQ(Popup().timerText.Get()->GetText(), "5");
  Seconds(4.9f);
  EXPECT_TRUE(Popup().Showing());
  Seconds(0.2f);
  EXPECT_FALSE(Popup().Showing());
}

TEST_F(Countdown, UnavailableInterstitialDeclinesAtOnce) {
  Library().Answer("isInterstitialAvailable", engine::JavaValue(false));
  EXPECT_FALSE(Ask("ad_interstitial_menu", 3));
  EXPECT_EQ(shown_, 0);
  EXPECT_FALSE(Popup().Showing());
  EXPECT_TRUE(Events("qv_interstitial_popup_show").empty());
  Seconds(4.0f);
  // A declined request runs neither callback, even after the 3 s it asked for, so a caller has to
  // go on by itself when it gets false.
  EXPECT_EQ(closed_, 0);
}

TEST_F(Countdown, ASecondRequestWhileCountingIsDeclinedAndTheFirstCallbackKept) {
  ASSERT_TRUE(Ask("first_place", 2));
  Seconds(0.6f);  // past the 500 ms availability cache
  int secondClosed = 0;
  EXPECT_FALSE(YorvoKit::showInterstitialWithPopup("second_place", 2, nullptr, [&] { ++secondClosed; }));
  auto skip = Events("qv_interstitial_popup_skip");
  ASSERT_EQ(skip.size(), 1u);
  EXPECT_EQ(skip[0].args.Get<std::string>(5), "second_place");
  // The skip event names both places: the one declined and the one whose countdown is running.
  EXPECT_EQ(skip[0].args.Get<std::string>(6), "first_place");
  Seconds(2.0f);
  ASSERT_TRUE(StepUntil([&] { return closed_ > 0; }));
  Seconds(1.0f);
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(secondClosed, 0);
}

TEST_F(Countdown, WithoutAnInterstitialAtTheEndTheCallbackRunsAtOnce) {
  ASSERT_TRUE(Ask("ad_interstitial_menu", 1));
  // Refused only after the countdown was accepted, so the failure comes at its end and not at the
  // request.
  Library().Refuse("showInterstitial");
  Seconds(1.1f);
  EXPECT_FALSE(Popup().Showing());
  EXPECT_EQ(closed_, 1);
  Seconds(1.0f);
  EXPECT_EQ(closed_, 1);
}

TEST_F(Countdown, AForcedHideRunsTheCallbackWithoutAnInterstitial) {
  ASSERT_TRUE(Ask("ad_interstitial_menu", 5));
  // The hide runs the callback before it returns, so no frame is stepped before the check. Its
  // reason reaches the event with a prefix.
  Popup().HidePopUp("qv_interstitial_popup_hide", true, "ad_rewarded_skip");
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(Events("qv_interstitial_popup_hide")[0].args.Get<std::string>(6), "rewarded_placement: ad_rewarded_skip");
  // Longer than the 5 s asked for, which proves the hidden countdown no longer runs toward an
  // interstitial.
  Seconds(6.0f);
  EXPECT_EQ(Library().CountOf("showInterstitial"), 0);
  EXPECT_EQ(closed_, 1);
}

TEST_F(Countdown, TheApplicationsPauseHoldsTheCountdown) {
  ASSERT_TRUE(Ask("ad_interstitial_menu", 2));
  world_.SendPause(true);
  // Far more than the 2 s countdown, none of which may count. After the pause 1.0 s leaves the
  // popup up and 2.1 s in all ends it.
  Seconds(5.0f);
  EXPECT_TRUE(Popup().Showing());
  world_.SendPause(false);
  Seconds(1.0f);
  EXPECT_TRUE(Popup().Showing());
  Seconds(1.1f);
  EXPECT_FALSE(Popup().Showing());
}

TEST(RiiBoxResizer, StatusAndTargetSizeByTable) {
  engine::World world;
  struct Case {
    float w, h;
    bool keep;
    const char* status;
    float tw, th;
  };
  // The aspect comes from the exact sizes although the text cuts them to whole pixels: 100.5 by
  // 200.5 reads 100×200 but gives 0.501. With the ratio kept, a width of 300 needs 300 × 445 / 270
  // = 494.4, rounded up to 495. A box below the minimum gets the minimum as its target, and a zero
  // height gives aspect 0 instead of a division by zero.
  const Case cases[] = {
      {270, 445, true, "Required ≥ 270×445 px | Current 270×445 px | Aspect 0.607 (OK) | SIZE OK", 270, 445},
      {540, 890, true, "Required ≥ 270×445 px | Current 540×890 px | Aspect 0.607 (OK) | SIZE OK", 540, 890},
      {300, 445, true, "Required ≥ 270×445 px | Current 300×445 px | Aspect 0.674 (WRONG) | SIZE OK", 300, 495},
      {300, 445, false, "Required ≥ 270×445 px | Current 300×445 px | Aspect 0.674 (OK) | SIZE OK", 300, 445},
      {100.5f, 200.5f, true, "Required ≥ 270×445 px | Current 100×200 px | Aspect 0.501 (WRONG) | TOO SMALL", 270, 445},
      {200, 0, false, "Required ≥ 270×445 px | Current 200×0 px | Aspect 0.000 (OK) | TOO SMALL", 270, 445},
  };
  for (const Case& c : cases) {
    engine::GameObject* go = world.CreateGameObject("Box");
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({c.w, c.h});
    auto* box = go->AddComponent<RiiBoxResizer>();
    box->keepAspectRatio = c.keep;
    box->Recalculate();
    EXPECT_EQ(box->status, c.status);
    engine::Vector2 target = box->GetTargetSize(c.w, c.h);
    EXPECT_EQ(target.x, c.tw) << c.status;
    EXPECT_EQ(target.y, c.th) << c.status;
  }
  // Without a RectTransform there is no size to read, so recalculating has to report that in the
  // status and not fail.
  engine::GameObject* bare = world.CreateGameObject("Bare");
  auto* box = bare->AddComponent<RiiBoxResizer>();
  box->Recalculate();
  EXPECT_EQ(box->status, "RectTransform not found");
}

}  // namespace
