#pragma once
// How a renderer reacts to the sprite masks in its range.

#include "engine/core/field_visitor.hpp"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

template <>
struct EnumTraits<SpriteMaskInteraction> {
  static EnumNames Names() {
    return {{0, "None"}, {1, "VisibleInsideMask"}, {2, "VisibleOutsideMask"}};
  }
};

}  // namespace engine
