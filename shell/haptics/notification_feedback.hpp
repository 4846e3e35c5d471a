#pragma once
// The three kinds of a notification haptic; also the keys of the prepared notification effects.

#include <cstdint>

namespace Quivra {

enum class NotificationFeedback : std::int32_t { Success = 0, Warning = 1, Error = 2 };

}  // namespace Quivra
