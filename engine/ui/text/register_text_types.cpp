#include "engine/ui/text/register_text_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/ui/text/font.hpp"

namespace engine {

void RegisterTextTypes() {
  for (const char* extension : {".ttf", ".otf", ".ttc"}) {
    TypeRegistry::RegisterAssetLoader<Font>(extension, [](const AssetFile& file, std::string& error) -> std::shared_ptr<Asset> {
      std::string why;
      auto font = Font::LoadFile(file.filePath, &why);
      if (!font) error = "not a readable font (" + why + ")";
      return font;
    });
  }
}

}  // namespace engine
