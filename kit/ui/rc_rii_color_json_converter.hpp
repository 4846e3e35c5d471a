#pragma once
// The document's colour encoding: an HTML colour text ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a
// colour name) read as a colour; anything else reads as absent. Written as "#RRGGBBAA". Stateless.

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/math/color.hpp"

namespace YorvoKitInternal {

class RCRiiColorJsonConverter {
 public:
  static std::optional<engine::Color> Read(const nlohmann::ordered_json& value);
  static nlohmann::ordered_json Write(const engine::Color& color);
};

}  // namespace YorvoKitInternal
