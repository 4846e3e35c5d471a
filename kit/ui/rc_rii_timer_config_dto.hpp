#pragma once
// A timer block: its label's localization key and pattern, the colours of its seconds label,
// background, progress line and border, and their element records. "duration_sec" and "format" are
// carried for the publisher's tools; the blocks do not read them. Plain data.

#include <optional>
#include <string>

#include "engine/core/math/color.hpp"
#include "kit/ui/rc_rii_button_element_config_dto.hpp"

namespace YorvoKitInternal {

struct RCRiiTimerConfigDTO {
  std::optional<int> duration_sec;
  std::string format;
  std::string localization_code;
  std::string text_pattern;
  std::optional<engine::Color> text_color;
  std::optional<engine::Color> background_color;
  std::optional<engine::Color> line_color;
  std::optional<engine::Color> border_color;
  std::optional<RCRiiButtonElementConfigDTO> text_element;
  std::optional<RCRiiButtonElementConfigDTO> background_element;
  std::optional<RCRiiButtonElementConfigDTO> line_element;
  std::optional<RCRiiButtonElementConfigDTO> border_element;
};

}  // namespace YorvoKitInternal
