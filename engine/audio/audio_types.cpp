#include "engine/audio/audio_types.hpp"

// The type registry comes with the asset layer; until that layer is built in, there is nothing to
// register with.
#if __has_include("engine/assets/type_registry.hpp")
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#define PUZZLE_HAS_TYPE_REGISTRY 1
#endif

namespace engine {

void RegisterAudioTypes() {
#if PUZZLE_HAS_TYPE_REGISTRY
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
#endif
}

}  // namespace engine
