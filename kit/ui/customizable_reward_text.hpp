#pragma once
// A label that shows the offered reward through a pattern ("+{amount}", "{duration_m} min",
// "{localization}"): the applied record's patterns first, then the block's own default pattern and
// its patterns per reward type.

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/customizable_text.hpp"
#include "kit/ui/rc_rii_reward_item_dto.hpp"
#include "kit/ui/rc_rii_reward_text_pattern_dto.hpp"
#include "kit/ui/rc_rii_text_config_dto.hpp"

struct RewardTextPatternField {
  int type = 7;
  std::string localization_code;
  std::string text_pattern = "{localization}";
  void VisitFields(engine::FieldVisitor& v);
};

class CustomizableRewardText : public CustomizableText {
 public:
  CustomizableRewardText();

  std::string textPattern = "{localization}";
  std::vector<RewardTextPatternField> textPatterns;

  void ApplyInternal(const YorvoKitInternal::RCRiiBlockConfigDTO& config) override;
  YorvoKitInternal::RCRiiBlockConfigDTO ExportConfig() override;
  void SetReward(const std::optional<YorvoKitInternal::RCRiiRewardItemDTO>& reward);
  void ApplyRewardText();
  // The record of the block's own patterns, the fallback of every application.
  YorvoKitInternal::RCRiiTextConfigDTO DefaultTextConfig() const;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::optional<YorvoKitInternal::RCRiiRewardItemDTO> _reward;
  std::optional<YorvoKitInternal::RCRiiTextConfigDTO> _textConfig;
};
