#pragma once
// The ad kind an ad button of the kit's reward views stands for.

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

enum class AdType { None = 0, Interstitial = 1, Rewarded = 2 };

}  // namespace YorvoKitInternal

template <>
struct engine::EnumTraits<YorvoKitInternal::AdType> {
  static EnumNames Names() { return {{0, "None"}, {1, "Interstitial"}, {2, "Rewarded"}}; }
};
