// The customizable blocks and the layout builder on a small view template: reward texts, timer
// texts, middle-icon visibility, reward icons, the row and block lookup by element path (order,
// common before own record, inactive blocks), the binding of reward and tap handler, and the click
// area.

#include <gtest/gtest.h>

#include <algorithm>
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

// Each test gets a new view in the fixture's fresh world and drives its blocks directly. Neither
// the kit nor the native library is started here, so what a test sees comes from the blocks, the
// builder, the localization texts and the log.
class RiiBlocks : public kittest::KitFixture {
 public:
  void SetUp() override {
    YorvoKitDebug::SetDebugFlag(true);
    // The table tests lean on these four texts. "hello" contains a token of its own, so it must
    // come out as "Hi coins", and "empty" has a text of no characters, which has to be treated
    // like a missing translation.
    QVLocalizationService::Instance().SetRemoteLocalizations(
        R"({"en":{"coins":"coins","ends":"Ends in","hello":"Hi {$coins}","empty":""}})");
    view_ = kittest::BuildRiiView();
  }

  // Wraps the given object as the "popup" of a full document and sends it through the real reader.
  // Tests therefore cover parsing as well as applying, and anything the reader complains about is
  // counted in log_.
  RCRiiUiCustomizationDTO Customization(const std::string& json) {
    return RCRiiUiConfigReader::Read(R"({"popup":)" + json + "}").popup;
  }

  // The type is the plain number used in documents, so a test can pass any value. The duration is
  // in seconds: 1800 reads as 30 minutes in the table below.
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
  // With 1800 seconds the minutes are 30 and the hours 0, since units are cut to whole numbers,
  // yet a duration of zero prints nothing at all. An empty pattern falls back to the amount 7, or
  // to the localized text in the row that has a code. A token with no text, or an empty one, shows
  // its key, and a malformed token stays as written.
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
  // Without a reward the whole label is empty; even the literal plus sign of the pattern is
  // dropped.
  EXPECT_EQ(RiiCustomizationUtils::FormatRewardText(nullptr, std::string("+{amount}")), "");
  // A label never grows past its cap, however the pattern multiplies the text.
  std::string hostile;
  // Each of the 400 tokens turns into the five letters of "coins", 2000 characters in all. The
  // check below expects exactly the cap, so it only works while the cap is no higher than 2000.
  for (int i = 0; i < 400; ++i) hostile += "{localization}";
  RCRiiBlockConfigDTO block;
  block.text = RCRiiTextConfigDTO{};
  block.text->text_pattern = hostile;
  view_.rewardText->Apply(&block);
  view_.rewardText->SetReward(Reward(0, 1, 0, "coins"));
  EXPECT_EQ(view_.rewardText->TargetText()->GetText().size(), RiiCustomizationUtils::kMaxLabelCharacters);
}

TEST_F(RiiBlocks, TheRewardPatternComesFromTheRecordThenTheBlockDefaults) {
  // No localized pattern for this reward exists yet, so the seconds appear bare. The three steps
  // of this test add one source at a time, each overriding the one before: the default, the
  // localized pattern, then the record.
  view_.rewarded->SetReward(Reward(3, 0, 7200));
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "7200") << "RemoveBanner: the default pattern {duration}";
  QVLocalizationService::Instance().SetRemoteLocalizations(R"({"en":{"zarn_banner_reward_popup":"{duration_h} h"}})");
  // The same reward is set again because the pattern is chosen when a reward is set; 7200 seconds
  // divided by 3600 gives the 2.
  view_.rewarded->SetReward(Reward(3, 0, 7200));
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "2 h") << "the localized pattern wins";
  // The entry is picked by its type, 3, which matches the reward the button holds. No reward is
  // set after Apply, so Apply itself must rewrite the label from the held reward: 7200 / 60 = 120.
  auto record = RCRiiUiConfigReader::Read(
      R"({"popup":{"common":{"button":{"ad_type":2,"textReward":{"patterns":[{"type":3,"text_pattern":"no ads {duration_m}m"}]}}}}})");
  view_.rewarded->Apply(&record.popup.common);
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "no ads 120m");
  view_.interstitial->SetReward(Reward(0, 5));
  EXPECT_EQ(view_.interstitial->rewardText.Get()->GetText(), "") << "only rewarded buttons show the reward";
}

TEST_F(RiiBlocks, TimerTextsByTable) {
  // The comma expression sets the time first and then yields the label's text. Seconds are rounded
  // up, so 4.2 shows as 5 and the countdown reaches 0 only when no time is left.
  EXPECT_EQ((view_.timer->SetRemainingTime(4.2f), view_.timer->targetText.Get()->GetText()), "5")
      << "a timer never applied shows the seconds alone";
  struct Case {
    const char* timerJson;
    float remaining;
    const char* want;
    int errors;
  };
  // Item 0 is the localized text and item 1 the rounded-up seconds: 0.5 becomes 1 and, with D2,
  // "01". Without a code item 0 is empty, hence the leading space in " 5". A refused pattern costs
  // one logged error and falls back to the plain form, "Ends in 3" or just "3". The third row uses
  // the j delimiter because its pattern contains the characters that would end a plain raw string.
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
    // The log keeps counting through all rows, so each row compares against the count taken just
    // before it.
    int before = log_.Errors();
    auto doc = Customization(std::string(R"({"common":{"timer":)") + c.timerJson + "}}");
    view_.timer->Apply(&doc.common);
    view_.timer->SetRemainingTime(c.remaining, 10.0f);
    EXPECT_EQ(view_.timer->targetText.Get()->GetText(), c.want) << c.timerJson;
    EXPECT_EQ(log_.Errors() - before, c.errors) << c.timerJson;
  }
  EXPECT_TRUE(log_.Contains("[CustomizableTimer] Invalid text_pattern '{2}': "));
  // The line shows the share of time left, 2.5 of 10 seconds, which is a quarter.
  view_.timer->SetRemainingTime(2.5f, 10.0f);
  EXPECT_FLOAT_EQ(view_.timer->targetLine.Get()->FillAmount(), 0.25f);
  // A time below zero must leave the line empty and not give a negative fill.
  view_.timer->SetRemainingTime(-3.0f, 10.0f);
  EXPECT_FLOAT_EQ(view_.timer->targetLine.Get()->FillAmount(), 0.0f);
}

TEST_F(RiiBlocks, TheMiddleIconShowsForItsRewardTypes) {
  // The object is held by address, and its own active flag is read, so the state of its parents
  // does not affect the result.
  auto* middle = &view_.rewarded->iconMiddle.Get()->GetGameObject();
  auto doc = Customization(R"({"common":{"button":{"ad_type":2,"iconMiddleElement":{"visibleFor":[0,1]}}}})");
  view_.rewarded->Apply(&doc.common);
  // The list names types 0 and 1. The loop runs past them to 7 to show that each new reward
  // decides the icon afresh, both showing and hiding it.
  for (int type = 0; type <= 7; ++type) {
    view_.rewarded->SetReward(Reward(type, 1));
    EXPECT_EQ(middle->ActiveSelf(), type <= 1) << "type " << type;
  }
  // Type 0 is in the list here, so only the is_enabled flag can hide the icon: being switched off
  // outranks being listed.
  auto off = Customization(R"({"common":{"button":{"iconMiddleElement":{"visibleFor":[0,1],"is_enabled":false}}}})");
  view_.rewarded->Apply(&off.common);
  view_.rewarded->SetReward(Reward(0, 1));
  EXPECT_FALSE(middle->ActiveSelf());
  // The button section is present but empty. Unlike text styles, where an absent value keeps the
  // old one, a missing type or ad_type puts the reported action and ad type back to None.
  auto reset = Customization(R"({"common":{"button":{}}})");
  view_.rewarded->Apply(&reset.common);
  EXPECT_EQ(view_.rewarded->adButtonAction, AdButtonAction::None) << "a record without type resets the report";
  EXPECT_EQ(view_.rewarded->adType, AdType::None);
}

TEST_F(RiiBlocks, RewardIconsShowTheirTypesSpriteOrTheDocumentsPicture) {
  engine::Image* image = view_.rewardIcon->targetImage.Get();
  view_.rewardIcon->SetRewardType(QVRiiRewardType::Soft);
  EXPECT_EQ(image->GetSprite(), view_.softSprite);
  // A number from a newer document may lie outside the known types; it must select the empty icon
  // and not index past the sprites.
  view_.rewardIcon->SetRewardType(static_cast<QVRiiRewardType>(99));
  EXPECT_EQ(image->GetSprite(), view_.emptySprite) << "a type out of range shows the empty icon";
  // Two different cases in one record: an empty path asks for no picture, while a path that cannot
  // be loaded is a failure and leaves the template's sprite in place.
  auto doc = Customization(R"({"common":{"reward_icon":{"soft_icon":"","empty_icon":"res:Nowhere/none"}}})");
  // The block still shows the out-of-range type from above, so Apply alone has to redraw the empty
  // icon.
  view_.rewardIcon->Apply(&doc.common);
  EXPECT_EQ(image->GetSprite(), view_.emptySprite) << "a picture that does not load keeps the default";
  view_.rewardIcon->SetRewardType(QVRiiRewardType::Soft);
  // Hiding means both no sprite and a disabled image; an enabled image without a sprite would fail
  // the second check.
  EXPECT_EQ(image->GetSprite(), nullptr) << "an empty path hides the icon";
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(log_.Errors(), 0) << "a missing res: picture is silent";
}

TEST_F(RiiBlocks, ImageBlocksTintKeepAspectAndClearOnAFailedPicture) {
  engine::Image* image = view_.picture->targetImage.Get();
  // A known picture is put in first, so the later checks can tell a picture that was kept from one
  // that was replaced or cleared.
  image->SetSprite(view_.softSprite);
  auto doc = Customization(R"({"common":{"image":{"tint_color":"#00FF0080","preserve_aspect":true}}})");
  view_.picture->Apply(&doc.common);
  // The last two digits of the colour are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(image->GetColor().a, 128.0f / 255, 1e-4);
  EXPECT_TRUE(image->PreserveAspect());
  EXPECT_EQ(image->GetSprite(), view_.softSprite) << "no path: the picture stays";
  // This path does load, from the content folder the fixture installs. It gives the image a sprite
  // of its own, so that the failed load after it has something to clear.
  auto loaded = Customization(R"({"common":{"image":{"image_url":"res:Sprites/KitUi/coin"}}})");
  view_.picture->Apply(&loaded.common);
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_NE(image->GetSprite(), view_.softSprite);
  // The same unloadable path leaves a reward icon on its default sprite; an image block drops the
  // picture instead.
  auto failed = Customization(R"({"common":{"image":{"image_url":"res:Nowhere/none"}}})");
  view_.picture->Apply(&failed.common);
  EXPECT_EQ(image->GetSprite(), nullptr) << "an image block clears its picture on a failed load";
}

TEST_F(RiiBlocks, ATextRestyledBeforeItsViewFirstShowsKeepsTheDocumentsText) {
  struct Case {
    bool restyled;
    const char* shown;
  };
  // The second row is the control: with no record applied, waking fills the label from the
  // localization code. That shows the first row really has a wake-up write to withstand.
  for (const Case c : {Case{true, "From the document"}, Case{false, "Ends in"}}) {
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    // The parent is switched off before the child and its block are created, so the block does not
    // wake when it is added. Creating it under an active parent would wake it before the code and
    // the record are set.
    hidden->SetActive(false);
    engine::GameObject* go = kittest::UiObject("Text", hidden->GetTransform());
    auto* block = go->AddComponent<CustomizableText>();
    block->targetText = engine::Handle<engine::TextLabel>(kittest::Label(go, "template"));
    // This code is what the wake-up would write, "Ends in". After a record has been applied, that
    // write must not replace the document's text.
    block->localizationCode = "ends";
    if (c.restyled) {
      auto doc = Customization(R"({"common":{"text":{"text":"From the document"}}})");
      block->Apply(&doc.common);
    }
    hidden->SetActive(true);  // wakes now
    EXPECT_EQ(block->TargetText()->GetText(), c.shown);
  }
}

TEST_F(RiiBlocks, TextStylesApplyEachValueAndKeepWhatIsAbsent) {
  engine::TextLabel* label = view_.title->TargetText();
  // The outline is added and linked here so that the border colour and size in the record have a
  // component to act on.
  auto* outline = label->GetGameObject().AddComponent<engine::Outline>();
  view_.title->targetOutline = engine::Handle<engine::Outline>(outline);
  auto before = label->GetFont();
  // The values are chosen to differ from the template's, so each check shows a change. The border
  // size 3 becomes the effect distance (3, -3), and one line at most is expected as wrapped,
  // truncated text.
  auto doc = Customization(R"({"common":{"text":{"font":"Fonts/KitSerif","align":"upperleft","max_lines":1,
                                                 "border":"#FF0000","border_size":3,"font_size":30}}})");
  view_.title->Apply(&doc.common);
  EXPECT_NE(label->GetFont(), before);
  EXPECT_EQ(label->Alignment(), engine::TextAnchor::UpperLeft);
  EXPECT_EQ(label->HorizontalOverflow(), engine::HorizontalWrapMode::Wrap);
  EXPECT_EQ(label->VerticalOverflow(), engine::VerticalWrapMode::Truncate);
  EXPECT_EQ(outline->EffectDistance().x, 3.0f);
  EXPECT_EQ(outline->EffectDistance().y, -3.0f);
  EXPECT_EQ(outline->EffectColor().r, 1.0f);
  EXPECT_EQ(label->GetText(), "Offer") << "no text given: the label keeps its own";
  // The font set by the first record is the baseline now; the second record must leave it alone,
  // not return to the template's.
  auto font = label->GetFont();
  // One value in this record fails to load and another is valid. The failed font must not stop the
  // text from being applied, and the size of 30 from the first record stays because this one names
  // none.
  auto missing = Customization(R"({"common":{"text":{"font":"Fonts/Nowhere","text":"Hi"}}})");
  view_.title->Apply(&missing.common);
  EXPECT_EQ(label->GetFont(), font) << "a font that does not load changes nothing";
  EXPECT_EQ(label->FontSize(), 30);
  EXPECT_EQ(label->GetText(), "Hi");
}

TEST_F(RiiBlocks, ATextBlockExportsAsJsonWithRgbaColoursAndEmptyPaths) {
  engine::GameObject& go = view_.title->GetGameObject();
  auto* image = go.AddComponent<engine::Image>();
  // Half alpha is 127.5 in eight bits and rounds up to 128, which is the 80 at the end of
  // "#FF000080".
  image->SetColor(engine::Color(1, 0, 0, 0.5f));
  image->SetSprite(view_.softSprite);
  view_.title->TargetText()->SetColor(engine::Color(0, 0, 1, 1));
  // The code is set straight on the field, so the label still reads "Offer". The export has to
  // carry both: the text as shown and the code beside it.
  view_.title->localizationCode = "zarn_rii_title";
  auto json = RCRiiUiConfigReader::WriteBlock(view_.title->ExportConfig());
  EXPECT_EQ(json["background"]["color"], "#FF000080");
  EXPECT_EQ(json["background"]["image"], "") << "resource paths are the editor's; empty in the game";
  EXPECT_EQ(json["text"]["font_color"], "#0000FFFF");
  EXPECT_EQ(json["text"]["text"], "Offer");
  EXPECT_EQ(json["text"]["localization_code"], "zarn_rii_title");
  EXPECT_EQ(json["text"]["font"], "");
  EXPECT_EQ(json["is_enabled"], true);
  EXPECT_TRUE(json["transform"].contains("anchor_min"));
}

// Colours travel as eight bits a channel: 0x80 is the half that comes back unchanged.
constexpr float kHalf = 128.0f / 255.0f;

// An ad button with every element a template can give it: three icons, three labels with their
// outlines and a reward icon, each with a look of its own that a fresh button does not have.
CustomizableAdButton* FullAdButton(const std::string& name, engine::Transform& parent, bool styled,
                                   const std::shared_ptr<engine::Sprite>& sprite) {
  // The base button already comes with a middle icon, a title, a reward label and its outline,
  // which are used below without being created. The rest of the elements are added here.
  CustomizableAdButton* block = kittest::AdButton(name, parent);
  engine::Transform& own = block->GetTransform();
  block->iconTop = engine::Handle<engine::Image>(kittest::UiObject("Top", own)->AddComponent<engine::Image>());
  block->iconBottom = engine::Handle<engine::Image>(kittest::UiObject("Bottom", own)->AddComponent<engine::Image>());
  engine::GameObject* body = kittest::UiObject("Body", own);
  block->bodyText = engine::Handle<engine::TextLabel>(kittest::Label(body, "Body"));
  block->bodyOutline = engine::Handle<engine::Outline>(body->AddComponent<engine::Outline>());
  block->titleOutline =
      engine::Handle<engine::Outline>(block->titleText.Get()->GetGameObject().AddComponent<engine::Outline>());
  engine::GameObject* iconObject = kittest::UiObject("RewardIcon", own);
  auto* icon = iconObject->AddComponent<CustomizableRewardIcon>();
  icon->targetImage = engine::Handle<engine::Image>(iconObject->AddComponent<engine::Image>());
  // The slots share one sprite because the round trip only asks whether a picture is there or
  // gone, not which one it is.
  icon->softIcon = icon->hardIcon = icon->emptyIcon = sprite;
  block->rewardIcon = engine::Handle<CustomizableRewardIcon>(icon);
  for (engine::Image* image : {block->iconTop.Get(), block->iconMiddle.Get(), block->iconBottom.Get()}) {
    image->SetSprite(sprite);
  }
  block->GetComponent<engine::Image>()->SetSprite(sprite);
  // Everything above is common to both buttons. What follows belongs to the source alone, so a
  // value the export or the reading loses shows up as a difference on the fresh button.
  if (!styled) return block;
  block->adButtonAction = AdButtonAction::Close;
  block->adType = AdType::Rewarded;
  // The patterns are picked by reward type, so index 1 serves rewards of type 1; the last part of
  // the round trip uses it to get "9 gems".
  block->rewardTextPatterns[1].text_pattern = "{amount} gems";
  block->GetComponent<engine::RectTransform>()->SetSizeDelta({210, 70});
  // These parts are whole eight-bit steps, 51, 102 and 153 of 255, so the colour survives the trip
  // through hex text and can be compared for equality.
  block->GetComponent<engine::Image>()->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1));
  auto* top = block->iconTop.Get()->GetComponent<engine::RectTransform>();
  // Anchors and pivot are moved to a corner so that the position and size only match on the other
  // button if all five rectangle values are carried over.
  top->SetAnchorMin({0, 1});
  top->SetAnchorMax({0, 1});
  top->SetPivot({0, 1});
  top->SetSizeDelta({33, 44});
  top->SetAnchoredPosition({5, -6});
  block->iconBottom.Get()->SetColor(engine::Color(1, 0, 0, kHalf));
  icon->targetImage.Get()->SetColor(engine::Color(0, 1, 0, 1));
  icon->GetComponent<engine::RectTransform>()->SetSizeDelta({24, 24});
  engine::TextLabel* title = block->titleText.Get();
  title->SetText("Take it");
  title->SetFontSize(27);
  title->SetColor(engine::Color(1, 1, 0, 1));
  title->SetAlignment(engine::TextAnchor::LowerLeft);
  block->titleOutline.Get()->SetEffectColor(engine::Color(0, 0, 0, kHalf));
  block->titleOutline.Get()->SetEffectDistance({2, -2});
  block->bodyText.Get()->SetFontSize(13);
  block->rewardOutline.Get()->SetEffectColor(engine::Color(0, 0, 1, 1));
  block->rewardText.Get()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -12});
  return block;
}

// Every picture or font path anywhere in an exported record.
void CollectPaths(const nlohmann::ordered_json& json, const std::string& at, std::vector<std::pair<std::string, std::string>>& out) {
  static const std::vector<std::string> pathKeys = {"iconTop", "iconMiddle", "iconBottom", "image", "image_url", "font"};
  if (!json.is_object()) return;
  for (const auto& [key, value] : json.items()) {
    // The length is tested first, since the subtraction would wrap around on a key shorter than
    // the suffix. The suffix rule covers the reward icons' keys, such as "soft_icon".
    bool isPath = std::find(pathKeys.begin(), pathKeys.end(), key) != pathKeys.end() ||
                  (key.size() > 5 && key.compare(key.size() - 5, 5, "_icon") == 0);
    // A path key can also name a section, as "image" does in an image block; such an object is
    // only descended into. A value that is no string is kept as its JSON text, so it cannot pass
    // for an empty path later.
    if (isPath && !value.is_object()) out.emplace_back(at + "." + key, value.is_string() ? value.get<std::string>() : value.dump());
    CollectPaths(value, at + "." + key, out);
  }
}

// Both components must sit on objects with a RectTransform, as the pointers are used unchecked.
// Values are compared exactly, and the label tells which element differs.
void ExpectSameRect(engine::Component* a, engine::Component* b, const std::string& what) {
  auto* ra = a->GetComponent<engine::RectTransform>();
  auto* rb = b->GetComponent<engine::RectTransform>();
  EXPECT_EQ(ra->SizeDelta(), rb->SizeDelta()) << what;
  EXPECT_EQ(ra->AnchoredPosition(), rb->AnchoredPosition()) << what;
  EXPECT_EQ(ra->AnchorMin(), rb->AnchorMin()) << what;
  EXPECT_EQ(ra->AnchorMax(), rb->AnchorMax()) << what;
  EXPECT_EQ(ra->Pivot(), rb->Pivot()) << what;
}

TEST_F(RiiBlocks, AnAdButtonExportsEachElementsStateAndAFreshButtonTakesItBack) {
  struct Case {
    const char* name;
    // The first flag is for the button's own object, the next seven for its elements in the order
    // of the states table below, and the last for the tappable part. An empty list means that the
    // button has no visibility list.
    bool block, top, middle, bottom, title, body, reward, icon, interactable;
    std::vector<int> visibleFor;
  };
  // The reward shown is Soft. A middle icon shown by hand for a type its list lacks is no state the
  // record can carry (the list hides it again on the next reward), so no row has one.
  const Case cases[] = {
      {"everything shows, no list of its own", true, true, true, true, true, true, true, true, true, {}},
      {"middle hidden, no list", true, true, false, true, true, true, true, true, true, {}},
      {"top, title and reward icon hidden; middle for soft and skip", true, false, true, true, false, true, true, false, false, {0, 2}},
      {"middle off though its type is listed; body and reward label hidden", true, true, false, true, true, false, false, true, true, {0, 2}},
      {"nothing shows; middle for no-ads only", false, false, false, false, false, false, false, false, false, {4}},
  };
  // Source and fresh button get the same parent, so their rectangles are compared under equal
  // conditions.
  engine::Transform& row = view_.rows[2]->GetTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomizableAdButton* source = FullAdButton("Source", row, true, view_.softSprite);
    // The list and the reward come before the flags are set by hand, because setting a reward
    // decides the middle icon's visibility. In the other order the fourth row would lose its "off
    // though listed" state.
    source->iconMiddleVisibleFor = c.visibleFor;
    source->SetReward(Reward(0, 50));
    source->button.Get()->SetInteractable(c.interactable);
    source->iconTop.Get()->GetGameObject().SetActive(c.top);
    source->iconMiddle.Get()->GetGameObject().SetActive(c.middle);
    source->iconBottom.Get()->GetGameObject().SetActive(c.bottom);
    source->titleText.Get()->GetGameObject().SetActive(c.title);
    source->bodyText.Get()->GetGameObject().SetActive(c.body);
    source->rewardText.Get()->GetGameObject().SetActive(c.reward);
    source->rewardIcon.Get()->GetGameObject().SetActive(c.icon);
    source->GetGameObject().SetActive(c.block);

    auto json = RCRiiUiConfigReader::WriteBlock(source->ExportConfig());
    auto b = json["button"];  // a copy: a key the export lacks reads as null, not as a fault
    EXPECT_EQ(json["is_enabled"], c.block);
    const std::pair<const char*, bool> states[] = {
        {"iconTopElement", c.top},  {"iconMiddleElement", c.middle}, {"iconBottomElement", c.bottom},
        {"titleElement", c.title},  {"textElement", c.body},         {"textRewardElement", c.reward},
        {"rewardIconElement", c.icon}};
    for (const auto& [key, on] : states) EXPECT_EQ(b[key]["is_enabled"], on) << key;
    // Having no list is exported as no key at all. An empty list would be a different statement,
    // since a list names the types for which the icon shows.
    if (c.visibleFor.empty()) {
      EXPECT_FALSE(b["iconMiddleElement"].contains("visibleFor"));
    } else {
      EXPECT_EQ(b["iconMiddleElement"]["visibleFor"], nlohmann::ordered_json(c.visibleFor));
    }
    // The visibility list belongs to the middle icon alone; on another element it would be a key
    // with no meaning there.
    for (const char* other : {"iconTopElement", "iconBottomElement", "titleElement", "textElement", "textRewardElement"}) {
      EXPECT_FALSE(b[other].contains("visibleFor")) << other;
    }
    EXPECT_EQ(b["interactable"], c.interactable);
    EXPECT_EQ(b["type"], 2) << "Close";
    EXPECT_EQ(b["ad_type"], 2) << "Rewarded";
    EXPECT_EQ(b["title"]["text"], "Take it");
    EXPECT_EQ(b["title"]["font_color"], "#FFFF00FF");
    EXPECT_EQ(b["title"]["border"], "#00000080");
    EXPECT_EQ(b["title"]["border_size"], 2.0);
    // This single pattern is the one in use for the Soft reward on show, left at its default. The
    // styled pattern is found in the list, at the index of its type.
    EXPECT_EQ(b["textReward"]["text_pattern"], "+{amount}");
    EXPECT_EQ(b["textReward"]["patterns"][1]["text_pattern"], "{amount} gems");
    EXPECT_EQ(b["iconBottomElement"]["background"]["color"], "#FF000080");
    std::vector<std::pair<std::string, std::string>> paths;
    CollectPaths(json, "block", paths);
    // Makes sure the walk met these keys, from the top level down to a nested background. Without
    // this the emptiness check below would pass just as well on a list that had collected nothing.
    for (const char* key : {"block.button.iconTop", "block.button.iconMiddle", "block.button.iconBottom",
                            "block.button.rewardIcon.soft_icon", "block.button.rewardIcon.empty_icon",
                            "block.background.image", "block.button.titleElement.background.image"}) {
      EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const auto& p) { return p.first == key; })) << key;
    }
    for (const auto& [where, path] : paths) EXPECT_EQ(path, "") << where << ": no resource path in the game";

    // Back through the document's own reading onto a button that has none of the source's looks.
    int errors = log_.Errors(), warnings = log_.Warnings();
    // The record is dumped to text and read as the common part of a document, the way a delivered
    // one would be. The log counts taken before it must not move.
    auto doc = Customization(R"({"common":)" + json.dump() + "}");
    EXPECT_EQ(log_.Errors(), errors);
    EXPECT_EQ(log_.Warnings(), warnings) << "every exported key is one the document knows";
    CustomizableAdButton* fresh = FullAdButton("Fresh", row, false, view_.softSprite);
    // The record goes on first and the reward after it, so the patterns and the list it brings
    // already apply to this reward.
    fresh->Apply(&doc.common);
    fresh->SetReward(Reward(0, 50));
    EXPECT_EQ(fresh->GetGameObject().ActiveSelf(), c.block);
    // Lists the seven elements in one fixed order, so that the same index names the same element
    // on both buttons.
    auto pairs = [](CustomizableAdButton* x) {
      return std::vector<engine::Component*>{x->iconTop.Get(),   x->iconMiddle.Get(), x->iconBottom.Get(),
                                             x->titleText.Get(), x->bodyText.Get(),   x->rewardText.Get(),
                                             x->rewardIcon.Get()};
    };
    auto from = pairs(source), to = pairs(fresh);
    for (std::size_t i = 0; i < from.size(); ++i) {
      std::string what = from[i]->GetGameObject().Name();
      // The active flags are compared with the source and not with the row, which also covers what
      // setting the reward did on the fresh button.
      EXPECT_EQ(to[i]->GetGameObject().ActiveSelf(), from[i]->GetGameObject().ActiveSelf()) << what;
      ExpectSameRect(from[i], to[i], what);
    }
    ExpectSameRect(source, fresh, "the button");
    EXPECT_EQ(fresh->button.Get()->Interactable(), c.interactable);
    EXPECT_EQ(fresh->adButtonAction, AdButtonAction::Close);
    EXPECT_EQ(fresh->adType, AdType::Rewarded);
    EXPECT_EQ(fresh->GetComponent<engine::Image>()->GetColor(), source->GetComponent<engine::Image>()->GetColor());
    EXPECT_EQ(fresh->iconBottom.Get()->GetColor(), source->iconBottom.Get()->GetColor());
    EXPECT_EQ(fresh->rewardIcon.Get()->targetImage.Get()->GetColor(), source->rewardIcon.Get()->targetImage.Get()->GetColor());
    for (auto [a, b2] : {std::pair{source->titleText.Get(), fresh->titleText.Get()},
                         std::pair{source->bodyText.Get(), fresh->bodyText.Get()},
                         std::pair{source->rewardText.Get(), fresh->rewardText.Get()}}) {
      EXPECT_EQ(b2->GetText(), a->GetText()) << a->GetText();
      EXPECT_EQ(b2->FontSize(), a->FontSize()) << a->GetText();
      EXPECT_EQ(b2->GetColor(), a->GetColor()) << a->GetText();
      EXPECT_EQ(b2->Alignment(), a->Alignment()) << a->GetText();
    }
    EXPECT_EQ(fresh->titleOutline.Get()->EffectColor(), source->titleOutline.Get()->EffectColor());
    EXPECT_EQ(fresh->titleOutline.Get()->EffectDistance(), source->titleOutline.Get()->EffectDistance());
    EXPECT_EQ(fresh->rewardOutline.Get()->EffectColor(), source->rewardOutline.Get()->EffectColor());
    // The reward patterns travel with the reward label: another reward reads the same on both.
    source->SetReward(Reward(1, 9));
    // Type 1 is in none of the rows' lists, so where a list exists the middle icon must now be
    // hidden on both buttons. The amount 9 runs through the styled pattern to give "9 gems".
    fresh->SetReward(Reward(1, 9));
    EXPECT_EQ(fresh->rewardText.Get()->GetText(), "9 gems");
    EXPECT_EQ(fresh->iconMiddle.Get()->GetGameObject().ActiveSelf(), source->iconMiddle.Get()->GetGameObject().ActiveSelf())
        << "the exported list decides for the new reward as the source's own does";
    // What the format cannot carry: the game exports no resource paths, and an empty path clears a
    // picture, so the pictures do not come back.
    EXPECT_EQ(fresh->iconTop.Get()->GetSprite(), nullptr);
    EXPECT_EQ(fresh->iconMiddle.Get()->GetSprite(), nullptr);
    EXPECT_EQ(fresh->GetComponent<engine::Image>()->GetSprite(), nullptr);
    EXPECT_EQ(fresh->rewardIcon.Get()->targetImage.Get()->GetSprite(), nullptr);
    // The source still has its picture, so the missing ones on the fresh button come from the
    // empty paths and not from the shared sprite being gone.
    EXPECT_NE(source->iconTop.Get()->GetSprite(), nullptr);
    // Both buttons are removed and a frame is run before the next row adds its own pair under the
    // same parent.
    world_.Destroy(&source->GetGameObject());
    world_.Destroy(&fresh->GetGameObject());
    Step();
  }
}

TEST_F(RiiBlocks, ImageRewardIconAndTimerBlocksExportWhatTheyShow) {
  engine::Image* picture = view_.picture->targetImage.Get();
  picture->SetSprite(view_.softSprite);
  picture->SetColor(engine::Color(0, 0, 1, kHalf));
  picture->SetPreserveAspect(true);
  view_.timer->localizationCode = "ends";
  view_.timer->textPattern = "{0}: {1}";
  view_.timer->targetText.Get()->SetColor(engine::Color(1, 0, 0, 1));
  view_.timer->targetText.Get()->SetFontSize(19);
  view_.timer->targetLine.Get()->SetColor(engine::Color(0, 1, 0, 1));
  // The line is switched off by hand to show that an element's own state is exported apart from
  // its colour, which is still expected in the record.
  view_.timer->targetLine.Get()->GetGameObject().SetActive(false);
  view_.rewardIcon->GetComponent<engine::RectTransform>()->SetSizeDelta({31, 32});

  auto image = RCRiiUiConfigReader::WriteBlock(view_.picture->ExportConfig());
  EXPECT_EQ(image["image"]["image_url"], "");
  EXPECT_EQ(image["image"]["tint_color"], "#0000FF80");
  EXPECT_EQ(image["image"]["preserve_aspect"], true);
  auto icon = RCRiiUiConfigReader::WriteBlock(view_.rewardIcon->ExportConfig());
  // All eight keys must be present: a missing one would read as null, which is not equal to an
  // empty string, and fail.
  for (const char* key : {"soft_icon", "hard_icon", "skip_icon", "remove_banner_icon", "remove_ad_icon", "custom_icon",
                          "lootbox_icon", "empty_icon"}) {
    EXPECT_EQ(icon["reward_icon"][key], "") << key;
  }
  auto timer = RCRiiUiConfigReader::WriteBlock(view_.timer->ExportConfig());
  EXPECT_EQ(timer["timer"]["localization_code"], "ends");
  EXPECT_EQ(timer["timer"]["text_pattern"], "{0}: {1}");
  EXPECT_EQ(timer["timer"]["text_color"], "#FF0000FF");
  EXPECT_EQ(timer["timer"]["line_color"], "#00FF00FF");
  EXPECT_EQ(timer["timer"]["lineElement"]["is_enabled"], false);
  EXPECT_EQ(timer["timer"]["lineElement"]["image"], "");
  EXPECT_EQ(timer["timer"]["textElement"]["text"]["font_size"], 19);
  EXPECT_EQ(timer["timer"]["textElement"]["text"]["text"], "") << "the seconds are the countdown's, not a style";
  // An element the template lacks is left out of the record entirely, not written as a disabled
  // one.
  EXPECT_FALSE(timer["timer"].contains("backgroundElement")) << "the template has no background image";

  // Onto a second view's blocks, through the document's reading.
  kittest::RiiView other = kittest::BuildRiiView();
  // The second view's picture gets a sprite first; otherwise the null check after Apply would
  // prove nothing about clearing.
  other.picture->targetImage.Get()->SetSprite(view_.softSprite);
  int warnings = log_.Warnings();
  auto imageDoc = Customization(R"({"common":)" + image.dump() + "}");
  auto iconDoc = Customization(R"({"common":)" + icon.dump() + "}");
  auto timerDoc = Customization(R"({"common":)" + timer.dump() + "}");
  EXPECT_EQ(log_.Warnings(), warnings);
  other.picture->Apply(&imageDoc.common);
  other.rewardIcon->Apply(&iconDoc.common);
  other.timer->Apply(&timerDoc.common);
  engine::Image* otherPicture = other.picture->targetImage.Get();
  EXPECT_EQ(otherPicture->GetColor(), picture->GetColor());
  EXPECT_TRUE(otherPicture->PreserveAspect());
  EXPECT_EQ(otherPicture->GetSprite(), nullptr) << "no path in the game: the picture is cleared";
  EXPECT_EQ(other.rewardIcon->GetComponent<engine::RectTransform>()->SizeDelta(), engine::Vector2(31, 32));
  // Soft has a sprite in the template, as an earlier test shows, so getting none here means that
  // the exported empty path took effect.
  other.rewardIcon->SetRewardType(QVRiiRewardType::Soft);
  EXPECT_EQ(other.rewardIcon->targetImage.Get()->GetSprite(), nullptr) << "no path in the game: the icon is hidden";
  view_.timer->Apply(&timerDoc.common);  // the source takes its own record: its fields become the applied values
  view_.timer->SetRemainingTime(4.2f, 10.0f);
  other.timer->SetRemainingTime(4.2f, 10.0f);
  // The code gives "Ends in" as item 0 and 4.2 rounds up to 5 as item 1, so "{0}: {1}" reads "Ends
  // in: 5". Comparing with the source's label as well shows that its own record leaves it reading
  // the same.
  EXPECT_EQ(other.timer->targetText.Get()->GetText(), "Ends in: 5");
  EXPECT_EQ(other.timer->targetText.Get()->GetText(), view_.timer->targetText.Get()->GetText());
  EXPECT_EQ(other.timer->targetText.Get()->GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(other.timer->targetText.Get()->FontSize(), 19);
  EXPECT_EQ(other.timer->targetLine.Get()->GetColor(), engine::Color(0, 1, 0, 1));
  EXPECT_FALSE(other.timer->targetLine.Get()->GetGameObject().ActiveSelf());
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
  // Records for rows are worked through in order, and each lookup sees the moves made by those
  // before it. The ids in this document are written for that changing order.
  view_.builder->Build(&doc, Reward(0, 10), nullptr);
  EXPECT_EQ(view_.rows[2]->GetTransform().GetSiblingIndex(), 0);
  EXPECT_TRUE(view_.rows[2]->ActiveSelf()) << "the second record no longer finds the moved row";
  auto* element = view_.rows[2]->GetComponent<engine::LayoutElement>();
  ASSERT_NE(element, nullptr) << "a height adds a layout element";
  EXPECT_EQ(element->PreferredHeight(), 90.0f);
  // The title row starts at index 0; the buttons row moved in front of it pushes it to 1. That is
  // why the record "Title[1]" reaches it.
  auto* group = view_.rows[0]->GetComponent<engine::HorizontalLayoutGroup>();
  EXPECT_EQ(group->Spacing(), 7.0f);
  EXPECT_EQ(group->Padding().left, 9);
  EXPECT_EQ(group->ChildAlignment(), engine::TextAnchor::LowerRight);
  // Blocks: the one with a position first (it moves the text to index 1, so "Text[0]" then names
  // nothing and "Timer[1]" no longer exists at that index either).
  EXPECT_EQ(view_.title->TargetText()->GetText(), "first");
  // The positioned record is listed last but runs first. By the time the record that says "second"
  // is looked up, the text has left index 0, so "first" stays.
  EXPECT_EQ(view_.title->GetTransform().GetSiblingIndex(), 1);
  // Moving the text to index 1 shifted the timer to 0, so the record that would disable "Timer[1]"
  // finds no block.
  EXPECT_TRUE(view_.timer->GetGameObject().ActiveSelf());
  // A blank id and an id that matches nothing are passed over; neither may switch off some other
  // row.
  EXPECT_TRUE(view_.rows[1]->ActiveSelf());
}

TEST_F(RiiBlocks, TheCommonRecordComesBeforeTheBlocksOwnAndInactiveBlocksAreFound) {
  // The button is switched off beforehand, so the record can only turn it on again if the lookup
  // also visits inactive objects.
  view_.rewarded->GetGameObject().SetActive(false);
  // Both records give a text but only the common one gives a size. "own" together with size 11
  // shows that the common record was applied first and that the block's own then changed just what
  // it names.
  auto doc = Customization(R"({"common":{"text":{"font_size":11,"text":"common"}},
      "rows":[{"id":"Title[0]","blocks":[{"id":"Text[0]","text":{"text":"own"}}]},
              {"id":"Buttons[2]","blocks":[{"id":"Holder[0]","is_enabled":true,"button":{"type":1,"ad_type":2}}]}]})");
  view_.builder->Build(&doc, Reward(0, 10), nullptr);
  EXPECT_EQ(view_.title->TargetText()->GetText(), "own");
  EXPECT_EQ(view_.title->TargetText()->FontSize(), 11);
  EXPECT_TRUE(view_.rewarded->GetGameObject().ActiveSelf()) << "a block below an inactive object is found";
  // The record's ad_type of 2 makes this a rewarded button, the kind that shows its reward; the
  // amount 10 goes through the default "+{amount}".
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "+10");
}

TEST_F(RiiBlocks, RowsThatMatchNothingStillBindRewardAndHandler) {
  std::vector<std::pair<AdButtonAction, AdType>> taps;
  auto doc = Customization(R"({"rows":[{"id":"Missing[9]"}]})");
  // This call passes a bare reward type in place of a full reward. There is then no amount and no
  // localization code, which explains the "+0" and the empty reward text below.
  view_.builder->Build(&doc, QVRiiRewardType::Soft, [&](AdButtonAction a, AdType t) { taps.emplace_back(a, t); });
  EXPECT_EQ(view_.rewardText->TargetText()->GetText(), "") << "the block's own pattern: {localization}, none given";
  EXPECT_EQ(view_.rewarded->rewardText.Get()->GetText(), "+0");
  EXPECT_EQ(view_.rewardIcon->targetImage.Get()->GetSprite(), view_.softSprite);
  // The tap goes through the UI and not straight to the handler, so it also proves that the button
  // was wired although no row matched.
  kittest::TapUi(world_, &view_.rewarded->GetGameObject());
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], std::make_pair(AdButtonAction::Watch, AdType::Rewarded));
  // Binding without a handler must clear the old one. If it were kept, the next tap would reach
  // the vector captured by the first handler and raise the count to 2.
  view_.builder->BindDefaults(QVRiiRewardType::Hard, nullptr);
  kittest::TapUi(world_, &view_.rewarded->GetGameObject());
  EXPECT_EQ(taps.size(), 1u) << "a later bind without handler replaces the handler";
}

TEST_F(RiiBlocks, TheClickAreaCallsOnlyTheLastHandler) {
  int first = 0, second = 0;
  view_.builder->SetClickAreaCallback([&] { ++first; });
  // Setting a callback replaces the earlier one. Were it added beside it, the tap below would
  // raise both counters.
  view_.builder->SetClickAreaCallback([&] { ++second; });
  kittest::TapUi(world_, &view_.clickArea->GetGameObject(), {0.05f, 0.05f});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Passing nothing removes the listener altogether; a count of 0 shows that no empty function is
  // left behind for a tap to call.
  view_.builder->SetClickAreaCallback(nullptr);
  EXPECT_EQ(view_.clickArea->OnClick().RuntimeListenerCount(), 0);
}

}  // namespace
