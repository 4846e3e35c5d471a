// The in-level screen with its own promotion wrapper and slot where no promotion can show: the kit
// started without a promotion service (no server address), the remote switch off, or the kit never
// Done. The level plays as it does without a slot: the slot draws nothing and takes no tap, Next
// moves on once, the completed screen is the committed picture, and nothing is logged about it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "kit/cross_promo/cross_promo_service.hpp"
#include "kit/kit_statics.hpp"
#include "kit/managers/ads_manager.hpp"
#include "kit/prefabs/cross_promo.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/cross_promo/yorvo_promo_wrapper.hpp"
#include "tests/shell/screen/screen_test.hpp"
#include "tests/support/reference_image.hpp"

namespace screentest {
namespace {

enum class Kit { WithoutPromotionService, PromotionSwitchedOff, NeverDone };
struct NoPromoCase {
  const char* name;
  Kit kit;
};

class ScreenWithoutPromotion : public ScreenTest, public ::testing::WithParamInterface<NoPromoCase> {
 public:
  ScreenWithoutPromotion() { keepPromoWrapper = true; }

  // The kit started again on a library configured for the row (the fixture's kit has the shipped
  // configuration, whose promotion switch is on and whose server address is empty).
  void SetUpKit(Kit row) {
    if (row == Kit::WithoutPromotionService) return;
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    native::PublisherConfig config = testsupport::KitSession::FastConfig(
        row == Kit::PromotionSwitchedOff ? R"({"yorvoPromoEnabled": 0, "yorvoPromoIdleTimeSecond": 2})" : "");
    config.adCloseFrames = kAdCloseFrames;
    if (row == Kit::NeverDone) config.initLastState = 5;
    kit = std::make_unique<testsupport::KitSession>(world, config);
    YorvoKitInternal::AdsManager::Instance().SetClock(adsClock);
    if (row == Kit::NeverDone) {
      auto start = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
      start->appKey = "wobtrek";
      YorvoKit::init(start);
      Step(30);
      ASSERT_FALSE(YorvoKit::isInitialized());
    } else {
      kit->Start([this] { Step(); });
    }
    kit->Library().Refuse("isInterstitialAvailable");
  }

  engine::GameObject* Slot() { return Find("Root/PromoSlot/CrossPromo"); }
  engine::GameObject* Box() { return Find("Root/PromoSlot/CrossPromo/Box"); }
};

TEST_P(ScreenWithoutPromotion, TheLevelPlaysAsWithoutASlotAndNothingIsLogged) {
  SetUpKit(GetParam().kit);
  ASSERT_FALSE(HasFatalFailure());
  SetPlayer(1, true);  // rate-us done: nothing but the promotion itself holds the slot back
  PlayLevel();
  ASSERT_TRUE(panel) << Problems();
  ASSERT_NE(world.FindObjectOfType<GameModes::Sliced::Core::YorvoPromoWrapper>(), nullptr);
  ASSERT_TRUE(Slot() && Box());
  EXPECT_FALSE(Slot()->ActiveSelf()) << "hidden while the level plays";

  CompleteLevel();
  ASSERT_EQ(Count("CompleteLevel"), 1);
  Step(60);
  if (GetParam().kit != Kit::NeverDone) {
    // The completed screen is the one committed before the slot came (the skip button's look
    // follows the kit, so only a kit that is Done gives that picture).
    testsupport::ExpectMatchesReference(Screenshot(), std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/screen/fixtures/next_shown.png");
  }

  // Past the idle time: whatever the wrapper did, the box stays hidden and the slot draws nothing.
  Step(180);
  EXPECT_FALSE(Box()->ActiveInHierarchy());
  const engine::RgbaImage withSlot = Screenshot();
  Find("Root/PromoSlot")->SetActive(false);
  const engine::RgbaImage withoutSlot = Screenshot();
  Find("Root/PromoSlot")->SetActive(true);
  EXPECT_TRUE(withSlot.pixels == withoutSlot.pixels) << "the slot draws something";

  // A tap where the slot is does nothing; Next moves on once and the slot stays hidden.
  const engine::Vector2 slotCentre = Centre(Find("Root/PromoSlot"));
  const auto before = calls.seen;
  ASSERT_TRUE(driver->Tap(slotCentre).Ok());
  Step(30);
  EXPECT_EQ(calls.seen, before) << "a tap on the slot's place raised a level code";
  int clicks = 0;
  for (const auto& c : kit->Library().CallsOf("trackEvent")) clicks += c.args.Get<std::string>(0) == "cross_click";
  EXPECT_EQ(clicks, 0) << "a click was reported";
  Tap(kNext);
  EXPECT_EQ(Count("MoveNextLevel"), 1);
  Step(60);
  EXPECT_FALSE(Box()->ActiveInHierarchy());
  EXPECT_EQ(log.Errors(), 0) << Problems();
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.message.find("romo"), std::string::npos) << "a line about the promotion: " << e.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenWithoutPromotion,
                         ::testing::Values(NoPromoCase{"WithoutPromotionService", Kit::WithoutPromotionService},
                                           NoPromoCase{"PromotionSwitchedOff", Kit::PromotionSwitchedOff},
                                           NoPromoCase{"NeverDone", Kit::NeverDone}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
