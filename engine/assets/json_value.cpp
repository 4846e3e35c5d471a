#include "engine/assets/json_value.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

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
  // The compact text of the value, written only as far as the cut: a walk with its own stack, so a
  // value nested thousands deep (or holding megabytes) is described at the cost of its first bytes.
  constexpr std::size_t kShown = 40;
  auto scalar = [](const JsonValue& v) { return v.dump(-1, ' ', false, JsonValue::error_handler_t::replace); };
  struct Open {
    const JsonValue* node;
    JsonValue::const_iterator next;
  };
  std::string text;
  std::vector<Open> open;
  auto enter = [&](const JsonValue& v) {
    if (v.is_array() || v.is_object()) {
      text += v.is_array() ? '[' : '{';
      open.push_back({&v, v.cbegin()});
    } else {
      text += scalar(v);
    }
  };
  enter(value);
  while (!open.empty() && text.size() <= kShown) {
    Open& top = open.back();
    if (top.next == top.node->cend()) {
      text += top.node->is_array() ? ']' : '}';
      open.pop_back();
      continue;
    }
    if (top.next != top.node->cbegin()) text += ',';
    if (top.node->is_object()) text += scalar(JsonValue(top.next.key())) + ':';
    const JsonValue& element = *top.next;
    ++top.next;
    enter(element);
  }
  if (text.size() > kShown) text = text.substr(0, kShown - 3) + "...";
  return text;
}

}  // namespace engine
