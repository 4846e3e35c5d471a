#pragma once
// An ad button of the reward views: three icons, a title, a body and a reward label (with their
// outlines), a reward icon, and the action and ad kind a tap reports to the view's handler. The
// reward label shows the offered reward for rewarded buttons; the middle icon shows for the reward
// types it is made for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/text/text_label.hpp"
#include "kit/records/ad_button_action.hpp"
#include "kit/records/ad_type.hpp"
#include "kit/ui/customizable_component.hpp"
#include "kit/ui/customizable_reward_icon.hpp"
#include "kit/ui/customizable_reward_text.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"

class CustomizableAdButton : public CustomizableComponent {
 public:
  using Callback = std::function<void(YorvoKitInternal::AdButtonAction, YorvoKitInternal::AdType)>;

  CustomizableAdButton();

  engine::Handle<engine::Button> button;
  engine::Handle<engine::Image> iconTop, iconMiddle, iconBottom;
  std::vector<int> iconMiddleVisibleFor;
  engine::Handle<engine::TextLabel> titleText, bodyText, rewardText;
  std::string rewardTextPattern = "+{amount}";
  std::vector<RewardTextPatternField> rewardTextPatterns;
  engine::Handle<CustomizableRewardIcon> rewardIcon;
  engine::Handle<engine::Outline> titleOutline, bodyOutline, rewardOutline;
  YorvoKitInternal::AdButtonAction adButtonAction = YorvoKitInternal::AdButtonAction::None;
  YorvoKitInternal::AdType adType = YorvoKitInternal::AdType::None;
  bool applyReward = false;
  // Raised with (adButtonAction, adType) on each tap.
  engine::Event<YorvoKitInternal::AdButtonAction, YorvoKitInternal::AdType> clicked;

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  // The block record of the button as it stands (editor tooling): its pictures, labels (the reward
  // label with the button's own reward patterns), reward icon, the element records with each
  // element's own active state (the middle icon's with the reward types it is made for), whether it
  // reacts to taps, and the action and ad kind it reports.
  YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig();
  // Replaces the tap handler given earlier (an empty one: taps do nothing more).
  void SetCallback(Callback callback);
  void SetReward(const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward);
  void ApplyRewardText();
  void ApplyIconMiddleVisibility();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnButtonClicked();
  void ApplyImageElement(engine::Image* target, const std::optional<YorvoKitInternal::RCRiiButtonElementConfigDTO>& element);
  void ApplyTextElement(engine::TextLabel* target, const std::optional<YorvoKitInternal::RCRiiButtonElementConfigDTO>& element);
  static std::optional<YorvoKitInternal::RCRiiButtonElementConfigDTO> ExportElement(engine::Component* target);
  void ApplyRewardIconRecord(const std::optional<YorvoKitInternal::RCRiiRewardIconConfigDTO>& record);

  engine::Event<YorvoKitInternal::AdButtonAction, YorvoKitInternal::AdType>::Handler callbackHandler_;
  engine::SerializedEvent<>::Handler clickListener_;
  std::optional<YorvoKitInternal::RCRiiRewardItemDTO> _reward;
  std::optional<YorvoKitInternal::RCRiiTextConfigDTO> _rewardTextConfig;
  std::optional<YorvoKitInternal::RCRiiButtonElementConfigDTO> _iconMiddleConfig;
};
