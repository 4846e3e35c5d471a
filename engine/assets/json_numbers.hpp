#pragma once
// Checked reads of numbers from JSON for the readers of hand-written files (sprite descriptions,
// input scripts): a number answers only when it lies in the range the reader asks for, so a value
// too large for its type is refused instead of being cut or converted out of range.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {

class JsonNumbers {
 public:
  // A whole number from `min` to `max`; nothing for anything else (fractions, text, numbers out of
  // the range, whatever their size in the text).
  static std::optional<std::int64_t> Whole(const nlohmann::json& j, std::int64_t min, std::int64_t max);
  // A finite number from `min` to `max` (whole numbers included); nothing for anything else.
  static std::optional<double> Real(const nlohmann::json& j, double min, double max);
  // A number that a float holds (finite, at most FLT_MAX in size).
  static std::optional<float> Float(const nlohmann::json& j);
};

}  // namespace engine
