// The promotion slot's holder on the in-level screen: when a show goes ahead (the remote switch, the
// rate-us condition, the idle time), and how hiding ends a pending show.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "shell/cross_promo/yorvo_promo_wrapper.hpp"
#include "shell/records/player.hpp"
#include "tests/shell/support/kit_shell_fixture.hpp"

namespace {

using GameModes::Sliced::Core::YorvoPromoWrapper;
using Game::Data::Player;

class YorvoPromoWrapperTest : public shelltest::KitShellFixture {
 public:
  // Builds the kit, the record and a screen holding the slot, leaving the show itself to the test.
  // `rateShown` shows the kit's own rate popup and does not complete the player's rate-us dialog,
  // so the two conditions can be tested apart.
  void Start(int enabled, int idleSeconds, bool rateShown) {
    auto config = testsupport::KitSession::FastConfig(
        nlohmann::json{{"yorvoPromoEnabled", enabled}, {"yorvoPromoIdleTimeSecond", idleSeconds}}.dump());
    StartKit(config);
    Player::Init();
    if (rateShown) YorvoKit::showCustomRateAppPopup(5);
    Step();
    auto* screen = World().CreateGameObject("Screen");
    // Kept inactive until the wrapper has its slot, so it is first enabled fully wired. The
    // wrapper sits on the parent, so hiding the slot does not switch the wrapper off.
    screen->SetActive(false);
    auto* promoObject = World().CreateGameObject("Promo");
    promoObject->GetTransform().SetParent(&screen->GetTransform(), false);
    promo_ = promoObject->AddComponent<YorvoKitInternal::CrossPromo>();
    wrapper_ = screen->AddComponent<YorvoPromoWrapper>();
    wrapper_->yorvoPromo = promo_;
    screen->SetActive(true);
  }
  bool PromoActive() const { return promo_->GetGameObject().ActiveSelf(); }

  YorvoKitInternal::CrossPromo* promo_ = nullptr;
  YorvoPromoWrapper* wrapper_ = nullptr;
};

TEST_F(YorvoPromoWrapperTest, WhenTheSlotShows) {
  struct Case {
    std::string name;
    int enabled;
    bool rateUsDone;
    bool kitPopupShown;
    int idle;
    int framesHidden;  // frames of 1/60 s after "CompleteLevel" during which the slot stays hidden
    bool showsAfter;   // ... and whether it is shown ten frames later
  };
  // The hidden spans end just short of the idle time: 2 s are 120 frames, so the slot is still
  // hidden at 115 and shown by 125. Rows that never show wait well past it, 300 or 600 frames.
  const std::vector<Case> cases = {
      {"switch 0", 0, true, false, 2, 300, false},
      {"switch 2", 2, true, false, 2, 300, false},
      {"rate-us done, 2 s", 1, true, false, 2, 115, true},
      {"kit's rate popup shown, 1 s", 1, false, true, 1, 55, true},
      {"idle 0", 1, true, false, 0, 0, true},
      {"neither condition", 1, false, false, 2, 600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row from a fresh install: no player record, no rate flag of the library.
    std::filesystem::remove_all(std::filesystem::path(Dir()) / "FileData");
    std::filesystem::remove(std::filesystem::path(Dir()) / "yorvokit_native_state.json");
    Restart();
    Start(c.enabled, c.idle, c.kitPopupShown);
    // The other way through the gate: the dialog completed in the player's record, without the
    // kit's popup.
    if (c.rateUsDone) Player::CompleteRateUs();
    EXPECT_FALSE(PromoActive()) << "the slot starts hidden";
    wrapper_->ShowYorvoPromo();
    EXPECT_EQ(wrapper_->IsShowing(), c.enabled == 1) << "pending counts as showing";
    Step(c.framesHidden);
    EXPECT_FALSE(PromoActive());
    Step(10);
    EXPECT_EQ(PromoActive(), c.showsAfter);
    // The second half covers the "neither condition" row, where the slot never appears but the
    // show stays pending and so still counts as showing.
    EXPECT_EQ(wrapper_->IsShowing(), c.showsAfter || (c.enabled == 1 && !c.rateUsDone && !c.kitPopupShown));
    // The next row starts a kit with other remote values, so this one and its statics must be gone
    // by then.
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
  }
}

TEST_F(YorvoPromoWrapperTest, TheIdleTimeStartsOnlyOnceTheRateUsDialogIsDone) {
  Start(1, 2, false);
  wrapper_->ShowYorvoPromo();
  // 300 frames are 5 s; had the 2 s run from the request, the slot would appear as soon as the
  // dialog is done instead of 2 s later.
  Step(300);
  EXPECT_FALSE(PromoActive());
  Player::CompleteRateUs();
  Step(115);
  EXPECT_FALSE(PromoActive()) << "the 2 s start when the dialog is done";
  Step(10);
  EXPECT_TRUE(PromoActive());
}

TEST_F(YorvoPromoWrapperTest, HidingStopsAPendingShowAndNextHidesUntilTheNextShow) {
  Start(1, 1, false);
  Player::CompleteRateUs();
  wrapper_->ShowYorvoPromo();
  // Half of the 1 s idle time, so the hide below meets a show still pending.
  Step(30);
  wrapper_->HideYorvoPromo();  // a restart while the show is pending
  EXPECT_FALSE(wrapper_->IsShowing());
  // Two seconds, well past the moment at which the cancelled show would have appeared.
  Step(120);
  EXPECT_FALSE(PromoActive());

  wrapper_->ShowYorvoPromo();
  // 70 frames pass the 60 of the idle time, counted afresh from this second request.
  Step(70);
  ASSERT_TRUE(PromoActive());
  wrapper_->HideYorvoPromo();  // Next
  EXPECT_FALSE(wrapper_->IsShowing());
  // A hidden slot must not come back by itself, however long the idle time has been over.
  Step(120);
  EXPECT_FALSE(wrapper_->IsShowing());
  wrapper_->ShowYorvoPromo();
  EXPECT_TRUE(wrapper_->IsShowing());
}

}  // namespace
