#pragma once
// The kinds of ButtonController: a plain one, an on/off setting, a button that shows whether an ad
// is ready. Saved in scene files by name.

#include <cstdint>

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::Ui {

enum class ButtonType : std::int32_t { Simple = 0, Setting = 1, Ads = 2 };

}  // namespace Quelvar::Core::Ui

template <>
struct engine::EnumTraits<Quelvar::Core::Ui::ButtonType> {
  static engine::EnumNames Names() { return {{0, "Simple"}, {1, "Setting"}, {2, "Ads"}}; }
};
