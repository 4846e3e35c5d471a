#pragma once
// What an ad button of the kit's reward views reports when tapped.

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

enum class AdButtonAction { None = 0, Watch = 1, Close = 2, PopUp = 3 };

}  // namespace YorvoKitInternal

template <>
struct engine::EnumTraits<YorvoKitInternal::AdButtonAction> {
  static EnumNames Names() { return {{0, "None"}, {1, "Watch"}, {2, "Close"}, {3, "PopUp"}}; }
};
