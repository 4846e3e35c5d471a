// The customizable blocks and the layout builder on a small view template: reward texts, timer
// texts, middle-icon visibility, reward icons, the row and block lookup by element path (order,
// common before own record, inactive blocks), the binding of reward and tap handler, and the click
// area.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/services/qv_localization_service.hpp"
#include "kit/ui/rc_rii_ui_config_reader.hpp"
#include "kit/ui/rii_customization_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"
#include "tests/kit/support/kit_fixture.hpp"
#include "tests/kit/ui/rii_view_fixture.hpp"

using namespace YorvoKitInternal;

namespace {

class RiiBlocks : public kittest::KitFixture {
 public:
  void SetUp() override {
    YorvoKitDebug::SetDebugFlag(true);
    QVLocalizationService::Instance().SetRemoteLocalizations(
        R"({"en":{"coins":"coins","ends":"Ends in","hello":"Hi {$coins}","empty":""}})");
    view_ = kittest::BuildRiiView();
  }

  RCRiiUiCustomizationDTO Customization(const std::string& json) {
    return RCRiiUiConfigReader::Read(R"({"popup":)" + json + "}").popup;
  }

  static RCRiiRewardItemDTO Reward(int type, int amount, int duration = 0, std::string code = {}) {
    RCRiiRewardItemDTO r;
    r.type = type;
    r.amount = amount;
    r.duration = duration;
    r.localization_code = std::move(code);
    return r;
  }

  kittest::RiiView view_;
};

TEST_F(RiiBlocks, RewardTextsFollowTheirPatternByTable) {
  struct Case {
    const char* pattern;
    RCRiiRewardItemDTO reward;
    const char* want;
  };
  const Case cases[] = {
      {"+{amount}", Reward(0, 50), "+50"},
      {"{duration_m} min / {duration_h} h", Reward(3, 0, 1800), "30 min / 0 h"},
      {"{duration}|{duration_s}", Reward(3, 0, 0), "|"},
      {"", Reward(0, 7), "7"},
      {"", Reward(5, 7, 0, "coins"), "coins"},
      {"{amount} {localization}", Reward(0, 3, 0, "hello"), "3 Hi coins"},
      {"{$coins}!", Reward(0, 1), "coins!"},
      {"{$nobody_has_this}", Reward(0, 1), "nobody_has_this"},
      {"{$}{$unclosed", Reward(0, 1), "{$}{$unclosed"},
      {"{amount}{amount}{amount}", Reward(0, 12), "121212"},
      {"{$empty}", Reward(0, 1), "empty"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RiiCustomizationUtils::FormatRewardText(&c.reward, std::string(c.pattern)), c.want) << c.pattern;
  }
  EXPECT_EQ(RiiCustomizationUtils::FormatRewardText(nullptr, std::string("+{amount}")), "");
  // A label never grows past its cap, however the pattern multiplies the text.
  std::string hostile;
  for (int i = 0; i < 400; ++i) hostile += "{localization}";
  RCRiiBlockConfigDTO block;
  block.text = RCRiiTextConfigDTO{};
  block.text->text_pattern = hostile;
  view_.rewardText->Apply(&block);
  view_.rewardText->SetReward(Reward(0, 1, 0, "coins"));
  EXPECT_EQ(view_.rewardText->TargetText()->GetText().size(), RiiCustomizationUtils::kMaxLabelCharacters);
}

TEST_F(RiiBlocks, TheRewardPatternComesFromTheRecordThenTheBlockDefaults) {
  view_.rewarded->SetReward(Reward(3, 0, 7200));
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "7200") << "RemoveBanner: the default pattern {duration}";
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"zarn_banner_reward_popup":"{duration_h} h"}})");
  view_.rewarded->SetReward(Reward(3, 0, 7200));
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "2 h") << "the localized pattern wins";
  auto record = RCRiiUiConfigReader::Read(
      R"({"popup":{"common":{"button":{"ad_type":2,"textReward":{"patterns":[{"type":3,"text_pattern":"no ads {duration_m}m"}]}}}}})");
  view_.rewarded->Apply(&record.popup.common);
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "no ads 120m");
  view_.interstitial->SetReward(Reward(0, 5));
  EXPECT_EQ(view_.interstitial->rewardText.Get()->GetText(), "") << "only rewarded buttons show the reward";
}

TEST_F(RiiBlocks, TimerTextsByTable) {
  EXPECT_EQ((view_.timer->SetRemainingTime(4.2f), view_.timer->targetText.Get()->GetText()), "5")
      << "a timer never applied shows the seconds alone";
  struct Case {
    const char* timerJson;
    float remaining;
    const char* want;
    int errors;
  };
  const Case cases[] = {
      {R"({"localization_code":"ends"})", 4.2f, "Ends in 5", 0},
      {R"({"text_pattern":"{0} {1}"})", 4.2f, " 5", 0},
      {R"j({"localization_code":"ends","text_pattern":"{1:D2}s ({0})"})j", 0.5f, "01s (Ends in)", 0},
      {R"({"localization_code":"ends","text_pattern":"{2}"})", 3.0f, "Ends in 3", 1},
      {R"({"text_pattern":"{1,100000}"})", 3.0f, "3", 1},
      {R"({"text_pattern":"{1"})", 3.0f, "3", 1},
      {R"({"text_pattern":"}{1}"})", 3.0f, "3", 1},
      {R"({"text_pattern":"{{{1}}}"})", 0.0f, "{0}", 0},
  };
  for (const Case& c : cases) {
    int before = log_.Errors();
    auto doc = Customization(std::string(R"({"common":{"timer":)") + c.timerJson + "}}");
    view_.timer->Apply(&doc.common);
    view_.timer->SetRemainingTime(c.remaining, 10.0f);
    EXPECT_EQ(view_.timer->targetText.Get()->GetText(), c.want) << c.timerJson;
    EXPECT_EQ(log_.Errors() - before, c.errors) << c.timerJson;
  }
  EXPECT_TRUE(log_.Contains("[CustomizableTimer] Invalid text_pattern '{2}': "));
  view_.timer->SetRemainingTime(2.5f, 10.0f);
  EXPECT_FLOAT_EQ(view_.timer->targetLine.Get()->FillAmount(), 0.25f);
  view_.timer->SetRemainingTime(-3.0f, 10.0f);
  EXPECT_FLOAT_EQ(view_.timer->targetLine.Get()->FillAmount(), 0.0f);
}

TEST_F(RiiBlocks, TheMiddleIconShowsForItsRewardTypes) {
  auto* middle = &view_.rewarded->iconMiddle.Get()->GetGameObject();
  auto doc = Customization(R"({"common":{"button":{"ad_type":2,"iconMiddleElement":{"visibleFor":[0,1]}}}})");
  view_.rewarded->Apply(&doc.common);
  for (int type = 0; type <= 7; ++type) {
    view_.rewarded->SetReward(Reward(type, 1));
    EXPECT_EQ(middle->ActiveSelf(), type <= 1) << "type " << type;
  }
  auto off = Customization(R"({"common":{"button":{"iconMiddleElement":{"visibleFor":[0,1],"is_enabled":false}}}})");
  view_.rewarded->Apply(&off.common);
  view_.rewarded->SetReward(Reward(0, 1));
  EXPECT_FALSE(middle->ActiveSelf());
  auto reset = Customization(R"({"common":{"button":{}}})");
  view_.rewarded->Apply(&reset.common);
  EXPECT_EQ(view_.rewarded->adButtonAction, AdButtonAction::None) << "a record without type resets the report";
  EXPECT_EQ(view_.rewarded->adType, AdType::None);
}

TEST_F(RiiBlocks, RewardIconsShowTheirTypesSpriteOrTheDocumentsPicture) {
  engine::Image* image = view_.rewardIcon->targetImage.Get();
  view_.rewardIcon->SetRewardType(QVRiiRewardType::Soft);
  EXPECT_EQ(image->GetSprite(), view_.softSprite);
  view_.rewardIcon->SetRewardType(static_cast<QVRiiRewardType>(99));
  EXPECT_EQ(image->GetSprite(), view_.emptySprite) << "a type out of range shows the empty icon";
  auto doc = Customization(R"({"common":{"reward_icon":{"soft_icon":"","empty_icon":"res:Nowhere/none"}}})");
  view_.rewardIcon->Apply(&doc.common);
  EXPECT_EQ(image->GetSprite(), view_.emptySprite) << "a picture that does not load keeps the default";
  view_.rewardIcon->SetRewardType(QVRiiRewardType::Soft);
  EXPECT_EQ(image->GetSprite(), nullptr) << "an empty path hides the icon";
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(log_.Errors(), 0) << "a missing res: picture is silent";
}

TEST_F(RiiBlocks, RowsAndBlocksAreFoundByElementPathAtTheMomentOfTheLookup) {
  // Rows: "Buttons[2]" is found while it sits at index 2; moving it first makes "Buttons[2]" name nothing.
  auto doc = Customization(R"({"rows":[
      {"id":"Buttons[2]","position":0,"height":90},
      {"id":"Buttons[2]","is_enabled":false},
      {"id":"Title[1]","spacing":{"horizontal":7},"padding":{"left":9},"align":"LowerRight",
       "blocks":[{"id":"Timer[1]","is_enabled":false},
                 {"id":"Text[0]","text":{"text":"second"}},
                 {"id":"Text[0]","position":1,"text":{"text":"first"}}]},
      {"id":"  ","is_enabled":false},
      {"id":"Nothing[0]","is_enabled":false}]})");
  view_.builder->Build(&doc, Reward(0, 10), nullptr);
  EXPECT_EQ(view_.rows[2]->GetTransform().GetSiblingIndex(), 0);
  EXPECT_TRUE(view_.rows[2]->ActiveSelf()) << "the second record no longer finds the moved row";
  auto* element = view_.rows[2]->GetComponent<engine::LayoutElement>();
  ASSERT_NE(element, nullptr) << "a height adds a layout element";
  EXPECT_EQ(element->PreferredHeight(), 90.0f);
  auto* group = view_.rows[0]->GetComponent<engine::HorizontalLayoutGroup>();
  EXPECT_EQ(group->Spacing(), 7.0f);
  EXPECT_EQ(group->Padding().left, 9);
  EXPECT_EQ(group->ChildAlignment(), engine::TextAnchor::LowerRight);
  // Blocks: the one with a position first (it moves the text to index 1, so "Text[0]" then names
  // nothing and "Timer[1]" no longer exists at that index either).
  EXPECT_EQ(view_.title->TargetText()->GetText(), "first");
  EXPECT_EQ(view_.title->GetTransform().GetSiblingIndex(), 1);
  EXPECT_TRUE(view_.timer->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view_.rows[1]->ActiveSelf());
}

TEST_F(RiiBlocks, TheCommonRecordComesBeforeTheBlocksOwnAndInactiveBlocksAreFound) {
  view_.rewarded->GetGameObject().SetActive(false);
  auto doc = Customization(R"({"common":{"text":{"font_size":11,"text":"common"}},
      "rows":[{"id":"Title[0]","blocks":[{"id":"Text[0]","text":{"text":"own"}}]},
              {"id":"Buttons[2]","blocks":[{"id":"Holder[0]","is_enabled":true,"button":{"type":1,"ad_type":2}}]}]})");
  view_.builder->Build(&doc, Reward(0, 10), nullptr);
  EXPECT_EQ(view_.title->TargetText()->GetText(), "own");
  EXPECT_EQ(view_.title->TargetText()->FontSize(), 11);
  EXPECT_TRUE(view_.rewarded->GetGameObject().ActiveSelf()) << "a block below an inactive object is found";
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "+10");
}

TEST_F(RiiBlocks, RowsThatMatchNothingStillBindRewardAndHandler) {
  std::vector<std::pair<AdButtonAction, AdType>> taps;
  auto doc = Customization(R"({"rows":[{"id":"Missing[9]"}]})");
  view_.builder->Build(&doc, QVRiiRewardType::Soft, [&](AdButtonAction a, AdType t) { taps.emplace_back(a, t); });
  EXPECT_EQ(view_.rewardText->TargetText()->GetText(), "") << "the block's own pattern: {localization}, none given";
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "+0");
  EXPECT_EQ(view_.rewardIcon->targetImage.Get()->GetSprite(), view_.softSprite);
  kittest::TapUi(world_, &view_.rewarded->GetGameObject());
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], std::make_pair(AdButtonAction::Watch, AdType::Rewarded));
  view_.builder->BindDefaults(QVRiiRewardType::Hard, nullptr);
  kittest::TapUi(world_, &view_.rewarded->GetGameObject());
  EXPECT_EQ(taps.size(), 1u) << "a later bind without handler replaces the handler";
}

TEST_F(RiiBlocks, TheClickAreaCallsOnlyTheLastHandler) {
  int first = 0, second = 0;
  view_.builder->SetClickAreaCallback([&] { ++first; });
  view_.builder->SetClickAreaCallback([&] { ++second; });
  kittest::TapUi(world_, &view_.clickArea->GetGameObject(), {0.05f, 0.05f});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  view_.builder->SetClickAreaCallback(nullptr);
  EXPECT_EQ(view_.clickArea->OnClick().RuntimeListenerCount(), 0);
}

}  // namespace
