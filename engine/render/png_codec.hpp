#pragma once
// Reading PNG files (the common kind through DeflatePngReader, every kind through stb) and writing them (RGBA, compressed by FastDeflate). Every function
// reports failure with a message instead of throwing; callers log it and fall back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/rgba_image.hpp"

namespace engine {

class PngCodec {
 public:
  // Any PNG (grey, palette, RGB, RGBA) comes back as RGBA. nullopt with `error` set on failure.
  static std::optional<RgbaImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  static std::optional<RgbaImage> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

  static std::vector<std::uint8_t> Encode(const RgbaImage& image);
  // Writes through a temporary file and a rename, so a reader never sees half a file. Creates the
  // folder when it is missing.
  static bool WriteFile(const std::filesystem::path& path, const RgbaImage& image, std::string* error = nullptr);
};

}  // namespace engine
