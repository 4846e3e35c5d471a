/*
 * Reads JSON numbers with the range checked before any narrowing cast; Float rests on Real, and
 * Whole treats signed and unsigned storage apart.
 */
#include "engine/assets/json_numbers.hpp"

#include <cfloat>
#include <cmath>

namespace engine {

std::optional<std::int64_t> JsonNumbers::Whole(const nlohmann::json& j, std::int64_t min, std::int64_t max) {
  if (j.is_number_unsigned()) {
    std::uint64_t u = j.get<std::uint64_t>();
    // A negative max is tested first, since cast to unsigned it would become huge and admit
    // everything. The comparison stays unsigned so that 2^63 does not wrap to a negative number.
    if (max < 0 || u > static_cast<std::uint64_t>(max)) return std::nullopt;
    auto v = static_cast<std::int64_t>(u);
    if (v < min) return std::nullopt;
    return v;
  }
  if (!j.is_number_integer()) return std::nullopt;
  std::int64_t v = j.get<std::int64_t>();
  if (v < min || v > max) return std::nullopt;
  return v;
}

std::optional<double> JsonNumbers::Real(const nlohmann::json& j, double min, double max) {
  if (!j.is_number()) return std::nullopt;
  double v = j.get<double>();
  if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
  return v;
}

std::optional<float> JsonNumbers::Float(const nlohmann::json& j) {
  std::optional<double> v = Real(j, -FLT_MAX, FLT_MAX);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

}  // namespace engine
