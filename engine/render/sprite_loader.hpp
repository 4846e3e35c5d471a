#pragma once
// Loads sprites from files: a PNG (the whole picture, pivot in the centre, 100 pixels per unit) or a
// sprite description in JSON, either a solid shape or a rectangle of a PNG (format in README.md).
// The resource store calls this for sprite assets. Failures return nullptr with a message that names
// the file and the key.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/sprite.hpp"

namespace engine {

class SpriteLoader {
 public:
  static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
  // `baseFolder` resolves a description's relative texture path; `source` names it in messages.
  static std::shared_ptr<Sprite> FromJson(const nlohmann::json& description, const std::filesystem::path& baseFolder,
                                          const std::string& source, std::string* error = nullptr);
};

}  // namespace engine
