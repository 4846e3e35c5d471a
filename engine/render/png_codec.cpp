/*
 * Turns PNG bytes into RGBA images and back, in memory or through files. Decoding checks the
 * signature, tries the quick reader, lets PngDataCheck refuse damaged data and only then hands the
 * bytes to stb. Encoding filters the rows, compresses them and wraps the result in three chunks.
 * ReadFile and WriteFile add file access around these two and put the path into their error
 * messages.
 */
#include "engine/render/png_codec.hpp"

#include <stb/stb_image.h>

#include "engine/render/deflate_png_reader.hpp"
#include "engine/render/png_data_check.hpp"
#include "engine/render/fast_deflate.hpp"

#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/storage/files.hpp"

namespace engine {

namespace {
// Callers may pass null when they do not want the message.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<RgbaImage> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "empty PNG data");
    return std::nullopt;
  }
  // Only PNG: the general reader below would take other formats too, some of which describe large
  // pictures in a few bytes.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size is tested first so that memcmp does not read past the end of a short buffer.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    SetError(error, "not a readable PNG: no PNG signature");
    return std::nullopt;
  }
  // The common kind quickly; every other kind, and every fault, through stb.
  if (std::optional<RgbaImage> image = DeflatePngReader::Read(bytes)) return image;
  // This has to come before stb, which allocates by the sizes a file claims. A refusal ends the
  // decoding here with its own wording.
  if (std::optional<std::string> refusal = PngDataCheck::Refusal(bytes)) {
    SetError(error, "not a readable PNG: " + *refusal);
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels, so the data is RGBA whatever the file holds;
  // channels only receives the file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    SetError(error, std::string("not a readable PNG: ") + (reason ? reason : "unknown reason"));
    return std::nullopt;
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  // The cast makes the whole product a size_t, so it is not computed in int. The pixels are copied
  // because stb owns its buffer, which is freed right after.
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
  // Decode knows no path, so its message goes into reason and is passed on with the path in front,
  // as in "a.png: empty PNG data".
  auto image = Decode(*bytes, &reason);
  if (!image) SetError(error, path.string() + ": " + reason);
  return image;
}

// An empty image gives an empty vector, which WriteFile treats as a failure.
std::vector<std::uint8_t> PngCodec::Encode(const RgbaImage& image) {
  std::vector<std::uint8_t> out;
  if (image.Empty()) return out;
  // Each row is stored with the "up" filter (its difference from the row above), which turns the
  // flat and vertically repeating areas of screenshots into zeros that compress at once.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  // One more byte per row holds the filter type: an image 2 wide and 3 high has rows of 8 bytes
  // and needs (8 + 1) * 3 = 27.
  std::vector<std::uint8_t> filtered((rowBytes + 1) * static_cast<std::size_t>(image.height));
  const std::uint8_t* pixels = image.pixels.data();
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = filtered.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
    const std::uint8_t* src = pixels + rowBytes * static_cast<std::size_t>(y);
    // PNG's number for the "up" filter.
    row[0] = 2;
    if (y == 0) {
      // The row above the first counts as zeros, so its differences are the bytes themselves.
      std::memcpy(row + 1, src, rowBytes);
    } else {
      const std::uint8_t* above = src - rowBytes;
      // The difference wraps modulo 256, and the reader's sum wraps back: 10 below 250 is stored
      // as 16, and 250 + 16 = 266 gives 10 again.
      for (std::size_t i = 0; i < rowBytes; ++i) row[1 + i] = static_cast<std::uint8_t>(src[i] - above[i]);
    }
  }
  const std::vector<std::uint8_t> compressed = FastDeflate::Compress(filtered);

  // PNG stores its integers with the highest byte first: 13 becomes 00 00 00 0D.
  auto put32 = [&](std::uint32_t v) {
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  // The length counts the body alone, while the checksum covers the type and the body. It is
  // computed before put32 appends to out, so the span over out is still valid while it is read.
  auto chunk = [&](const char* type, std::span<const std::uint8_t> body) {
    put32(static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(FastDeflate::Crc32(std::span<const std::uint8_t>(out.data() + start, out.size() - start)));
  };
  // Signature 8, IHDR 25, and 12 bytes of framing each for IDAT and IEND make 57, so 64 spare
  // bytes avoid a reallocation.
  out.reserve(compressed.size() + 64);
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  std::uint8_t header[13] = {};
  for (int k = 0; k < 4; ++k) {
    header[k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.width) >> (24 - 8 * k));
    header[4 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.height) >> (24 - 8 * k));
  }
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA; compression, filter method and interlacing stay 0
  chunk("IHDR", header);
  chunk("IDAT", compressed);
  chunk("IEND", {});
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
  // A device or a pipe (/dev/null) is written into, never renamed over.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (std::filesystem::is_directory(status)) {
      SetError(error, "cannot write " + path.string() + ": a folder, not a file");
      return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      SetError(error, "write failed for " + path.string());
      return false;
    }
    return true;
  }
  ec.clear();
  // A failure here is not reported by itself: opening the temporary file in the missing folder
  // then fails and gives the message.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file lies beside its target, so the rename stays within one folder.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // The stream lives in its own block so that it is closed before the file is renamed.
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
