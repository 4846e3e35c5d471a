#include "engine/render/png_codec.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <optional>
#include <system_error>

#include "engine/storage/files.hpp"

namespace engine {

namespace {
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::optional<RgbaImage> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "empty PNG data");
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    SetError(error, std::string("not a readable PNG: ") + (reason ? reason : "unknown reason"));
    return std::nullopt;
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

std::optional<RgbaImage> PngCodec::ReadFile(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path.string(), &reason);
  if (!bytes) {
    SetError(error, "cannot open " + path.string() + " (" + reason + ")");
    return std::nullopt;
  }
  auto image = Decode(*bytes, &reason);
  if (!image) SetError(error, path.string() + ": " + reason);
  return image;
}

std::vector<std::uint8_t> PngCodec::Encode(const RgbaImage& image) {
  std::vector<std::uint8_t> out;
  if (image.Empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  return out;
}

bool PngCodec::WriteFile(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
  if (image.Empty()) {
    SetError(error, "cannot write an empty image to " + path.string());
    return false;
  }
  std::vector<std::uint8_t> bytes = Encode(image);
  if (bytes.empty()) {
    SetError(error, "PNG encoding failed for " + path.string());
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      SetError(error, "cannot write " + temp.string());
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      SetError(error, "write failed for " + temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    SetError(error, "cannot replace " + path.string());
    return false;
  }
  return true;
}

}  // namespace engine
