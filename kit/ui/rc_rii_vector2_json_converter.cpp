/*
 * Converts between a JSON object and the engine's two-number vector, giving nullopt both for null
 * and for a value that fails.
 */
#include "kit/ui/rc_rii_vector2_json_converter.hpp"

namespace YorvoKitInternal {

bool RCRiiVector2JsonConverter::Read(const nlohmann::ordered_json& value, std::optional<engine::Vector2>& out,
                                     std::string& error) {
  out.reset();
  if (value.is_null()) return true;
  if (!value.is_object()) {
    error = "expected an object with \"x\" and \"y\"";
    return false;
  }
  engine::Vector2 v;
  for (const char* axis : {"x", "y"}) {
    auto it = value.find(axis);
    if (it == value.end() || it->is_null()) continue;
    if (!it->is_number()) {
      error = std::string("\"") + axis + "\" is not a number";
      return false;
    }
    (axis[0] == 'x' ? v.x : v.y) = it->get<float>();
  }
  // Assigned only after both axes pass, so a bad "y" after a good "x" leaves nullopt, not half a
  // vector.
  out = v;
  return true;
}

nlohmann::ordered_json RCRiiVector2JsonConverter::Write(const engine::Vector2& v) {
  return nlohmann::ordered_json{{"x", v.x}, {"y", v.y}};
}

}  // namespace YorvoKitInternal
