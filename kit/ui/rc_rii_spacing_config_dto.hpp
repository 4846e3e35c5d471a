#pragma once
// Spacing of a view's rows ("vertical") or of a row's blocks ("horizontal"). Plain data.

#include <optional>

namespace YorvoKitInternal {

struct RCRiiSpacingConfigDTO {
  std::optional<float> horizontal;
  std::optional<float> vertical;
};

}  // namespace YorvoKitInternal
