#include "engine/ui/text/register_text_types.hpp"

#include "engine/anim/anim_property_registry.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/text_label.hpp"

namespace engine {

namespace {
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
  TypeRegistry::RegisterComponent<TextLabel>("TextLabel");
  TypeRegistry::RegisterComponent<Outline>("Outline");
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.r", &SetColorChannel<0>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.g", &SetColorChannel<1>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.b", &SetColorChannel<2>);
  AnimPropertyRegistry::RegisterComponent<TextLabel>("TextLabel", "color.a", &SetColorChannel<3>);
}

}  // namespace engine
