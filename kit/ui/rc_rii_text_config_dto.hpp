#pragma once
// Text and style of a label: a literal text or a localization key, the reward patterns (reward texts
// only), font size, colour, alignment, font, outline and wrapping. Plain data.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/color.hpp"
#include "kit/ui/rc_rii_reward_text_pattern_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiTextConfigDTO {
  std::string text;
  std::string localization_code;
  std::string text_pattern;
  std::optional<std::vector<RCRiiRewardTextPatternDTO>> patterns;
  std::optional<int> font_size;
  std::optional<engine::Color> font_color;
  std::string align;
  std::string font;
  std::optional<engine::Color> border;
  std::optional<float> border_size;
  std::optional<int> max_lines;
};

}  // namespace YorvoKitInternal
