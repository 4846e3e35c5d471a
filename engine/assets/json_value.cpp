#include "engine/assets/json_value.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

JsonValue JsonFromFloat(float value) {
  if (!std::isfinite(value)) return JsonValue();
  // The shortest decimal text of the float, read back as a double: the double's own shortest text is
  // then that same decimal.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return JsonValue(std::strtod(buffer, nullptr));
}

std::string JsonDescribe(const JsonValue& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace engine
