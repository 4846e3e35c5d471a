#pragma once
// The document's vector encoding: an object with the numbers "x" and "y" (a missing one reads 0).
// Stateless.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math/vector2.hpp"

namespace YorvoKitInternal {

class RCRiiVector2JsonConverter {
 public:
  // nullopt for null; false (with `error` set) when the value is not such an object.
  static bool Read(const nlohmann::ordered_json& value, std::optional<engine::Vector2>& out, std::string& error);
  static nlohmann::ordered_json Write(const engine::Vector2& v);
};

}  // namespace YorvoKitInternal
