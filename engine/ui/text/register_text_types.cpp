/*
 * Connects fonts and text components to the engine's registries. Plain font files go straight to
 * Font::LoadFile, while a ".font" descriptor is parsed as JSON first and ends in the same call
 * with a path and a face index. A loader reports failure by returning null and filling the error
 * string. The label's colour is opened to animation as four properties, one per channel, which
 * share a single template setter.
 */
#include "engine/ui/text/register_text_types.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_property_registry.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/storage/files.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/text_label.hpp"

namespace engine {

namespace {
// Channel picks r, g, b or a as 0 to 3, so each instantiation is a plain function whose address
// can be registered. The colour is read whole and written back through SetColor, which keeps the
// other three channels as they were.
template <int Channel>
void SetColorChannel(TextLabel& label, float v) {
  Color c = label.GetColor();
  float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
  *channels[Channel] = v;
  label.SetColor(c);
}
}  // namespace

void RegisterTextTypes() {
  for (const char* extension : {".ttf", ".otf", ".ttc"}) {
    TypeRegistry::RegisterAssetLoader<Font>(extension, [](const AssetFile& file, std::string& error) -> std::shared_ptr<Asset> {
      std::string why;
      auto font = Font::LoadFile(file.filePath, &why);
      if (!font) error = "not a readable font (" + why + ")";
      return font;
    });
  }
  // A ".font" file names a font file rather than holding one: {"file": PATH, "face": N}, the path
  // absolute or relative to the descriptor's folder, so content can use the system's fonts (which
  // the font settings already point at) without a copy in the repository.
  TypeRegistry::RegisterAssetLoader<Font>(".font", [](const AssetFile& file, std::string& error) -> std::shared_ptr<Asset> {
    std::string why;
    std::optional<std::string> text = Files::ReadAllText(file.filePath, &why);
    if (!text) {
      error = file.Name() + ": not readable (" + why + ")";
      return nullptr;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // Parsing runs without exceptions, so malformed JSON arrives as a discarded value. The object
    // test has to come before the key lookups.
    if (json.is_discarded() || !json.is_object() || !json.contains("file") || !json["file"].is_string()) {
      error = file.Name() + ": not a font description: expected {\"file\": PATH, \"face\": N}";
      return nullptr;
    }
    int face = 0;
    if (json.contains("face")) {
      if (!json["face"].is_number_integer() || json["face"].get<int>() < 0) {
        error = file.Name() + ": \"face\" is not a face number";
        return nullptr;
      }
      face = json["face"].get<int>();
    }
    std::filesystem::path target = json["file"].get<std::string>();
    // For a descriptor at ui/fonts/body.font, the file "a.ttf" becomes ui/fonts/a.ttf.
    if (target.is_relative()) target = std::filesystem::path(file.filePath).parent_path() / target;
    auto font = Font::LoadFile(target, &why, face);
    if (!font) error = file.Name() + ": the font " + target.string() + " is not readable (" + why + ")";
    return font;
  });
  TypeRegistry::RegisterComponent<TextLabel>("TextLabel");
  TypeRegistry::RegisterComponent<Outline>("Outline");
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.r", &SetColorChannel<0>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.g", &SetColorChannel<1>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.b", &SetColorChannel<2>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.a", &SetColorChannel<3>);
}

}  // namespace engine
