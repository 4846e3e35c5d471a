#pragma once
// The five strengths of an impact haptic; also the keys of the prepared impact effects.

#include <cstdint>

namespace Quivra {

enum class ImpactFeedback : std::int32_t { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };

}  // namespace Quivra
