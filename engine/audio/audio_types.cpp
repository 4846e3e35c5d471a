#include "engine/audio/audio_types.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry::RegisterComponent<AudioSource>("AudioSource");
  TypeRegistry::RegisterAssetLoader<AudioClip>(".wav", [](const AssetFile& file, std::string& error) -> std::shared_ptr<Asset> {
    std::ifstream in(file.filePath, std::ios::binary);
    if (!in) {
      error = file.Name() + ": the file cannot be read";
      return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto clip = AudioClip::DecodeWav(bytes, file.Name(), why);
    if (!clip) error = file.Name() + ": " + why;
    return clip;
  });
}

}  // namespace engine
