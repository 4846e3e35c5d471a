#pragma once
// The five strengths of an impact haptic; also the keys of the prepared impact effects.

#include <cstdint>

#include "engine/core/field_visitor.hpp"

namespace Quivra {

enum class ImpactFeedback : std::int32_t { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };

}  // namespace Quivra

template <>
struct engine::EnumTraits<Quivra::ImpactFeedback> {
  static engine::EnumNames Names() { return {{0, "Light"}, {1, "Medium"}, {2, "Heavy"}, {3, "Soft"}, {4, "Rigid"}}; }
};
