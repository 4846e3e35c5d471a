#pragma once
// The kinds of a weighted reward item.

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core {

enum class RewardType : int { None = 0, Soft = 1, Hard = 2, Special = 3 };

}  // namespace Quelvar::Core

template <>
struct engine::EnumTraits<Quelvar::Core::RewardType> {
  static engine::EnumNames Names() { return {{0, "None"}, {1, "Soft"}, {2, "Hard"}, {3, "Special"}}; }
};
