/*
 * Drives an ad button from two inputs that may come in either order: a block configuration through
 * ApplyInternal and a reward through SetReward. Both end in ApplyRewardText and
 * ApplyIconMiddleVisibility, which combine the stored reward with the stored text and icon
 * records, so whichever input comes last brings the display up to date. Clicks go from the button
 * to the clicked event with the current action and ad type. ExportConfig goes the other way and
 * builds a configuration from the component's present state.
 */
#include "kit/ui/customizable_ad_button.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "kit/ui/rii_customization_utils.hpp"

using namespace YorvoKitInternal;

CustomizableAdButton::CustomizableAdButton() {
  // The two arrays run in parallel and the index is the reward type number, so an entry must keep
  // the same place in both. Type 1, for example, pairs "+{amount}" with "zarn_hard_reward_popup".
  const char* patterns[] = {"+{amount}", "+{amount}", "+{amount}", "{duration}", "{duration}", "{localization}",
                            "{localization}", "{localization}"};
  const char* codes[] = {"zarn_soft_reward_popup",   "zarn_hard_reward_popup",   "zarn_skip_reward_popup",
                         "zarn_banner_reward_popup", "zarn_noad_reward_popup",   "zarn_custom_reward_popup",
                         "zarn_lootbox_reward_popup", "zarn_empty_reward_popup"};
  for (int type = 0; type <= 7; ++type) rewardTextPatterns.push_back({type, codes[type], patterns[type]});
}

void CustomizableAdButton::Awake() {
  // The handler is kept in a member so that OnDestroy can remove the very one that was added here.
  clickListener_ = engine::SerializedEvent<>::Handler([this] { OnButtonClicked(); }).BoundTo(this);
  if (engine::Button* b = button.Get()) b->OnClick().AddListener(clickListener_);
}

void CustomizableAdButton::OnDestroy() {
  if (engine::Button* b = button.Get()) b->OnClick().RemoveListener(clickListener_);
}

void CustomizableAdButton::OnButtonClicked() { clicked.Invoke(adButtonAction, adType); }

// Holds one callback at a time: a new one replaces the previous one, and an empty one just removes
// it. Other listeners of clicked are left alone, because the removal goes through the stored
// handler.
void CustomizableAdButton::SetCallback(Callback callback) {
  if (callbackHandler_) clicked.Remove(callbackHandler_);
  callbackHandler_ = nullptr;
  if (!callback) return;
  callbackHandler_ = engine::Event<AdButtonAction, AdType>::Handler(
      [callback = std::move(callback)](AdButtonAction action, AdType type) { callback(action, type); });
  clicked.Add(callbackHandler_);
}

// An absent reward sets the icon to Empty and may change the middle icon, but ApplyRewardText then
// returns early, so the label keeps its last text.
void CustomizableAdButton::SetReward(const std::optional<RCRiiRewardItemDTO>& reward) {
  _reward = reward;
  if (CustomizableRewardIcon* icon = rewardIcon.Get()) {
    icon->SetRewardType(reward ? reward->RewardType() : QVRiiRewardType::Empty);
  }
  ApplyRewardText();
  ApplyIconMiddleVisibility();
}

// The order matters here. The flat records are applied first, the element records after them, and
// the two steps that depend on the reward come last, so a later step can override an earlier one.
// A configuration without a button record changes nothing.
void CustomizableAdButton::ApplyInternal(const RCRiiBlockConfigDTO& config) {
  if (!config.button) return;
  const RCRiiButtonConfigDTO& b = *config.button;
  if (b.interactable && button.Get()) button.Get()->SetInteractable(*b.interactable);
  // Both must be set before ApplyRewardText runs below, as it does nothing unless adType is
  // Rewarded.
  adButtonAction = b.type;
  adType = b.ad_type;
  RiiCustomizationUtils::ApplyImage(this, iconTop.Get(), b.icon_top, false);
  RiiCustomizationUtils::ApplyImage(this, iconMiddle.Get(), b.icon_middle, false);
  RiiCustomizationUtils::ApplyImage(this, iconBottom.Get(), b.icon_bottom, false);
  RiiCustomizationUtils::ApplyText(titleText.Get(), titleOutline.Get(), b.title, std::string());
  RiiCustomizationUtils::ApplyText(bodyText.Get(), bodyOutline.Get(), b.text, std::string());
  RiiCustomizationUtils::ApplyText(rewardText.Get(), rewardOutline.Get(), b.text_reward, std::string());
  // Kept because a reward may be set after this call, and its text is then formatted with this
  // record. An absent record clears the one from an earlier configuration.
  _rewardTextConfig = b.text_reward;
  ApplyImageElement(iconTop.Get(), b.icon_top_element);
  // Stored for ApplyIconMiddleVisibility, which runs again on each SetReward and needs visible_for
  // and is_enabled then.
  _iconMiddleConfig = b.icon_middle_element;
  ApplyImageElement(iconMiddle.Get(), b.icon_middle_element);
  ApplyImageElement(iconBottom.Get(), b.icon_bottom_element);
  ApplyTextElement(titleText.Get(), b.title_element);
  ApplyTextElement(bodyText.Get(), b.text_element);
  ApplyTextElement(rewardText.Get(), b.text_reward_element);
  ApplyRewardIconRecord(b.reward_icon);
  if (b.reward_icon_element) {
    if (CustomizableRewardIcon* icon = rewardIcon.Get()) {
      RiiCustomizationUtils::ApplyEnabled(&icon->GetGameObject(), b.reward_icon_element->is_enabled);
      RiiCustomizationUtils::ApplyTransform(icon->GetComponent<engine::RectTransform>(), b.reward_icon_element->transform);
      RiiCustomizationUtils::ApplyBackground(icon, b.reward_icon_element->background);
      // The icon record can come in two places; the nested one is applied second, over the flat
      // one from above.
      ApplyRewardIconRecord(b.reward_icon_element->reward_icon);
    }
  }
  // Runs after the text steps so that the formatted reward replaces the plain configured text in
  // the label.
  ApplyRewardText();
  // Runs after the element's is_enabled has been applied, so the rule by reward type has the last
  // word on the middle icon.
  ApplyIconMiddleVisibility();
}

// The icon's apply methods take a whole block, so the record is wrapped in one that is otherwise
// left at its defaults. An absent record leaves the icon as it is.
void CustomizableAdButton::ApplyRewardIconRecord(const std::optional<RCRiiRewardIconConfigDTO>& record) {
  CustomizableRewardIcon* icon = rewardIcon.Get();
  if (!icon || !record) return;
  RCRiiBlockConfigDTO only;
  only.reward_icon = record;
  icon->ApplyCommon(only);
  icon->ApplyInternal(only);
}

void CustomizableAdButton::ApplyImageElement(engine::Image* target, const std::optional<RCRiiButtonElementConfigDTO>& e) {
  if (!target || !e) return;
  RiiCustomizationUtils::ApplyEnabled(&target->GetGameObject(), e->is_enabled);
  RiiCustomizationUtils::ApplyTransform(target->GetComponent<engine::RectTransform>(), e->transform);
  RiiCustomizationUtils::ApplyBackground(target, e->background);
  RiiCustomizationUtils::ApplyImage(this, target, e->image, false);
}

void CustomizableAdButton::ApplyTextElement(engine::TextLabel* target, const std::optional<RCRiiButtonElementConfigDTO>& e) {
  if (!target || !e) return;
  RiiCustomizationUtils::ApplyEnabled(&target->GetGameObject(), e->is_enabled);
  RiiCustomizationUtils::ApplyTransform(target->GetComponent<engine::RectTransform>(), e->transform);
  RiiCustomizationUtils::ApplyBackground(target, e->background);
  // The outline is looked up on the label's own object here, while the flat records use the
  // outline fields of this component.
  RiiCustomizationUtils::ApplyText(target, target->GetComponent<engine::Outline>(), e->text, std::string());
}

// Needs a label, a reward and the Rewarded ad type; if one is missing the label is left untouched,
// not cleared.
void CustomizableAdButton::ApplyRewardText() {
  if (!rewardText.Get() || !_reward || adType != AdType::Rewarded) return;
  // The component's own patterns are put into the same form as the configured record, so that the
  // formatter gets both side by side. They are rebuilt on each call, so changes to the fields take
  // effect the next time.
  RCRiiTextConfigDTO defaults;
  defaults.text_pattern = rewardTextPattern;
  defaults.patterns.emplace();
  for (const auto& p : rewardTextPatterns) {
    defaults.patterns->push_back({static_cast<QVRiiRewardType>(p.type), p.localization_code, p.text_pattern});
  }
  RiiCustomizationUtils::SetLabelText(
      rewardText.Get(),
      RiiCustomizationUtils::FormatRewardText(&*_reward, _rewardTextConfig ? &*_rewardTextConfig : nullptr, &defaults));
}

// Shows the middle icon for the listed reward types. With the list {0, 2}, a reward of type 2
// shows it and one of type 1 hides it.
void CustomizableAdButton::ApplyIconMiddleVisibility() {
  engine::Image* icon = iconMiddle.Get();
  if (!icon) return;
  std::vector<int> list;
  // A configured list replaces the component's own even when it is empty, which is how a
  // configuration can switch the rule off.
  if (_iconMiddleConfig && _iconMiddleConfig->visible_for) {
    for (auto t : *_iconMiddleConfig->visible_for) list.push_back(static_cast<int>(t));
  } else {
    list = iconMiddleVisibleFor;
  }
  // No list means no rule: the icon keeps whatever active state it has, rather than being hidden
  // for all types.
  if (list.empty()) return;
  // Without a reward the type counts as Empty, so the icon shows before a reward is set if the
  // list contains that type.
  int type = _reward ? _reward->type : static_cast<int>(QVRiiRewardType::Empty);
  // An explicit false beats a matching type. Without this test, the next SetReward with a listed
  // type would turn a disabled icon back on.
  if (_iconMiddleConfig && _iconMiddleConfig->is_enabled == std::optional<bool>(false)) {
    icon->GetGameObject().SetActive(false);
    return;
  }
  icon->GetGameObject().SetActive(std::find(list.begin(), list.end(), type) != list.end());
}

std::optional<RCRiiButtonElementConfigDTO> CustomizableAdButton::ExportElement(engine::Component* target) {
  if (!target) return std::nullopt;
  RCRiiButtonElementConfigDTO element;
  // This is the object's own flag, so an inactive parent does not make the element export as
  // disabled.
  element.is_enabled = target->GetGameObject().ActiveSelf();
  if (auto* rect = target->GetComponent<engine::RectTransform>()) element.transform = RiiCustomizationUtils::ExportTransform(*rect);
  element.background = RiiCustomizationUtils::ExportBackground(target->GetGameObject());
  return element;
}

RCRiiBlockConfigDTO CustomizableAdButton::ExportConfig() {
  RCRiiBlockConfigDTO config = ExportCommon();
  RCRiiButtonConfigDTO& b = config.button.emplace();
  if (engine::Button* control = button.Get()) b.interactable = control->Interactable();
  b.type = adButtonAction;
  b.ad_type = adType;
  // The pictures travel in "iconTop", "iconMiddle" and "iconBottom" and the texts in "title", "text"
  // and "textReward"; the element records carry the rest of each element.
  if (engine::Image* icon = iconTop.Get()) b.icon_top = RiiCustomizationUtils::ExportImage(icon);
  if (engine::Image* icon = iconMiddle.Get()) b.icon_middle = RiiCustomizationUtils::ExportImage(icon);
  if (engine::Image* icon = iconBottom.Get()) b.icon_bottom = RiiCustomizationUtils::ExportImage(icon);
  if (engine::TextLabel* label = titleText.Get()) b.title = RiiCustomizationUtils::ExportText(*label, titleOutline.Get(), true, std::string());
  if (engine::TextLabel* label = bodyText.Get()) b.text = RiiCustomizationUtils::ExportText(*label, bodyOutline.Get(), true, std::string());
  if (engine::TextLabel* label = rewardText.Get()) {
    b.text_reward = RiiCustomizationUtils::ExportText(*label, rewardOutline.Get(), true, std::string());
    // Pattern and list come from the component's fields, not from the label, which may already
    // show a formatted reward. A record received through ApplyInternal is not written back here.
    b.text_reward->text_pattern = rewardTextPattern;
    auto& patterns = b.text_reward->patterns.emplace();
    for (const auto& p : rewardTextPatterns) {
      patterns.push_back({static_cast<QVRiiRewardType>(p.type), p.localization_code, p.text_pattern});
    }
  }
  b.icon_top_element = ExportElement(iconTop.Get());
  b.icon_middle_element = ExportElement(iconMiddle.Get());
  // An empty list is left out instead of exported as empty. On applying, an absent list falls back
  // to the component's own, while an empty one would switch that rule off.
  if (b.icon_middle_element && !iconMiddleVisibleFor.empty()) {
    auto& types = b.icon_middle_element->visible_for.emplace();
    for (int type : iconMiddleVisibleFor) types.push_back(static_cast<QVRiiRewardType>(type));
  }
  b.icon_bottom_element = ExportElement(iconBottom.Get());
  b.title_element = ExportElement(titleText.Get());
  b.text_element = ExportElement(bodyText.Get());
  b.text_reward_element = ExportElement(rewardText.Get());
  if (CustomizableRewardIcon* icon = rewardIcon.Get()) {
    // The icon exports a block of its own, which is split here: its icon record goes to the flat
    // field, its state, transform and background to the element. The nested icon record stays
    // unset, so applying the result does not set the icon record twice.
    RCRiiBlockConfigDTO own = icon->ExportConfig();
    b.reward_icon = own.reward_icon;
    auto& element = b.reward_icon_element.emplace();
    element.is_enabled = own.is_enabled;
    element.transform = own.transform;
    element.background = own.background;
  }
  return config;
}

// The current reward and the stored text and icon records are not visited; they are run-time state
// that SetReward and ApplyInternal fill.
void CustomizableAdButton::VisitFields(engine::FieldVisitor& v) {
  CustomizableComponent::VisitFields(v);
  v.Field("button", button);
  v.Field("iconTop", iconTop);
  v.Field("iconMiddle", iconMiddle);
  v.Field("iconMiddleVisibleFor", iconMiddleVisibleFor);
  v.Field("iconBottom", iconBottom);
  v.Field("titleText", titleText);
  v.Field("bodyText", bodyText);
  v.Field("rewardText", rewardText);
  v.Field("rewardTextPattern", rewardTextPattern);
  v.Field("rewardTextPatterns", rewardTextPatterns);
  v.Field("rewardIcon", rewardIcon);
  v.Field("titleOutline", titleOutline);
  v.Field("bodyOutline", bodyOutline);
  v.Field("rewardOutline", rewardOutline);
  v.Field("adButtonAction", adButtonAction);
  v.Field("adType", adType);
  v.Field("applyReward", applyReward);
}
