#pragma once
// The kinds of animation a UI object asks its players for (a panel's show and hide, a button's
// states and its ad availability). Saved in scene files by name.

#include <cstdint>

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::Ui {

enum class AnimType : std::int32_t {
  None = 0,
  Normal = 1,
  Pressed = 2,
  Disable = 3,
  Show = 4,
  Hide = 5,
  AdsAvailable = 6,
  AdsNotAvailable = 7,
};

}  // namespace Quelvar::Core::Ui

template <>
struct engine::EnumTraits<Quelvar::Core::Ui::AnimType> {
  static engine::EnumNames Names() {
    return {{0, "None"}, {1, "Normal"}, {2, "Pressed"}, {3, "Disable"}, {4, "Show"}, {5, "Hide"}, {6, "AdsAvailable"},
            {7, "AdsNotAvailable"}};
  }
};
