#pragma once
// Loads sprites from files: a PNG (the whole picture, pivot in the centre, 100 pixels per unit) or a
// sprite description (".sprite", JSON): a solid shape, or a rectangle of a PNG with its pivot and
// scale (format in docs/engine-render.md). The resource store calls this for sprite assets. Failures return
// nullptr with a message that names the file and the key.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/sprite.hpp"

namespace engine {

class SpriteLoader {
 public:
  // Where a description's texture comes from, given its resource path (no extension): the resource
  // store shares one texture among the sprites cut from it. Without one, each description decodes
  // its PNG under the content root itself.
  using TextureSource = std::function<std::shared_ptr<Texture>(const std::string& texturePath, std::string& error)>;

  // A description's texture is a resource path (no extension) under `contentRoot`. `source` names
  // the file in messages (default: its path).
  static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& path, const std::filesystem::path& contentRoot,
                                          std::string* error = nullptr, const std::string& source = {},
                                          const TextureSource& textures = {});
  // `source` names the description in messages.
  static std::shared_ptr<Sprite> FromJson(const nlohmann::json& description, const std::filesystem::path& contentRoot,
                                          const std::string& source, std::string* error = nullptr,
                                          const TextureSource& textures = {});
};

}  // namespace engine
