/*
 * Bridges JSON values and engine colours by way of HTML colour text; the string check comes first
 * because get_ref throws on any other kind.
 */
#include "kit/ui/rc_rii_color_json_converter.hpp"

#include "engine/ui/html_color.hpp"

namespace YorvoKitInternal {

std::optional<engine::Color> RCRiiColorJsonConverter::Read(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return std::nullopt;
  return engine::HtmlColor::Parse(value.get_ref<const std::string&>());
}

nlohmann::ordered_json RCRiiColorJsonConverter::Write(const engine::Color& color) {
  return engine::HtmlColor::ToRgba(color);
}

}  // namespace YorvoKitInternal
