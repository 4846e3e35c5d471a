/*
 * Writes the offered reward into the label through patterns. The reward and the record's text part
 * arrive separately and are both stored, so whichever comes later formats the text with the two
 * together.
 */
#include "kit/ui/customizable_reward_text.hpp"

#include "engine/core/field_visitor.hpp"
#include "kit/ui/rii_customization_utils.hpp"

using namespace YorvoKitInternal;

void RewardTextPatternField::VisitFields(engine::FieldVisitor& v) {
  v.Field("type", type);
  v.Field("localization_code", localization_code);
  v.Field("text_pattern", text_pattern);
}

CustomizableRewardText::CustomizableRewardText() {
  // One entry for each type number from 0 to 7, eight in all, each with an empty key and the plain
  // localization pattern.
  for (int type = 0; type <= 7; ++type) textPatterns.push_back({type, std::string(), "{localization}"});
}

void CustomizableRewardText::ApplyInternal(const RCRiiBlockConfigDTO& config) {
  // The base step has to come first because it may write the label's text itself; the formatted
  // reward then replaces it.
  CustomizableText::ApplyInternal(config);
  _textConfig = config.text;
  ApplyRewardText();
}

void CustomizableRewardText::SetReward(const std::optional<RCRiiRewardItemDTO>& reward) {
  _reward = reward;
  ApplyRewardText();
}

RCRiiTextConfigDTO CustomizableRewardText::DefaultTextConfig() const {
  RCRiiTextConfigDTO defaults;
  defaults.text_pattern = textPattern;
  defaults.patterns.emplace();
  for (const auto& p : textPatterns) {
    defaults.patterns->push_back({static_cast<QVRiiRewardType>(p.type), p.localization_code, p.text_pattern});
  }
  return defaults;
}

void CustomizableRewardText::ApplyRewardText() {
  // Without a reward the label is left alone, so an empty reward does not erase text written
  // earlier.
  if (!_reward) return;
  RCRiiTextConfigDTO defaults = DefaultTextConfig();
  SetText(RiiCustomizationUtils::FormatRewardText(&*_reward, _textConfig ? &*_textConfig : nullptr, &defaults));
}

RCRiiBlockConfigDTO CustomizableRewardText::ExportConfig() {
  RCRiiBlockConfigDTO config = CustomizableText::ExportConfig();
  if (config.text) {
    RCRiiTextConfigDTO defaults = DefaultTextConfig();
    // The block's own patterns replace what the base exported, so the record carries the pattern
    // and not a text already formatted for one reward.
    config.text->text_pattern = defaults.text_pattern;
    config.text->patterns = defaults.patterns;
  }
  return config;
}

void CustomizableRewardText::VisitFields(engine::FieldVisitor& v) {
  CustomizableText::VisitFields(v);
  v.Field("textPattern", textPattern);
  v.Field("textPatterns", textPatterns);
}
