#pragma once
// A row's inner padding; each side optional, so a document can change one side and keep the others.

#include <optional>

#include "engine/ui/rect_offset.hpp"

namespace YorvoKitInternal {

struct RCRiiPaddingConfigDTO {
  std::optional<int> left;
  std::optional<int> right;
  std::optional<int> top;
  std::optional<int> bottom;

  // The record's sides where present, the fallback's elsewhere (no fallback: zero).
  engine::RectOffset ToRectOffset(const engine::RectOffset* fallback) const {
    engine::RectOffset base = fallback ? *fallback : engine::RectOffset{};
    return {left.value_or(base.left), right.value_or(base.right), top.value_or(base.top),
            bottom.value_or(base.bottom)};
  }
  static std::optional<RCRiiPaddingConfigDTO> From(const engine::RectOffset* source) {
    if (!source) return std::nullopt;
    return RCRiiPaddingConfigDTO{source->left, source->right, source->top, source->bottom};
  }
};

}  // namespace YorvoKitInternal
