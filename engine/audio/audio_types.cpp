/*
 * Connects audio to the type registry, with a loader that reads a whole file and then decodes it,
 * reporting either failure as text prefixed with the file's name.
 */
#include "engine/audio/audio_types.hpp"

#include <optional>
#include <vector>

#include "engine/assets/type_registry.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/storage/files.hpp"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry::RegisterComponent<AudioSource>("AudioSource");
  // The return type is spelled out because nullptr and the clip pointer would not deduce to one
  // type.
  TypeRegistry::RegisterAssetLoader<AudioClip>(".wav", [](const AssetFile& file, std::string& error) -> std::shared_ptr<Asset> {
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(file.filePath, &why);
    if (!bytes) {
      error = file.Name() + ": the file cannot be read (" + why + ")";
      return nullptr;
    }
    auto clip = AudioClip::DecodeWav(*bytes, file.Name(), why);
    if (!clip) error = file.Name() + ": " + why;
    return clip;
  });
}

}  // namespace engine
