#pragma once
// Checks a PNG file before the general reader decodes it: every chunk up to the end chunk lies within
// the file, and the image data is long enough to inflate to the size its header gives (filter bytes
// and interlace passes included) at deflate's largest ratio. The general reader sizes its buffers by
// what a file claims, a chunk's length or the header's size, before it reads the bytes, so a few
// kilobytes of damaged file could make it allocate gigabytes. Stateless; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

class PngDataCheck {
 public:
  // Why the file must not be decoded, or nothing when it may be (also when it is not a PNG file
  // this check can read: the general reader then words its own error).
  static std::optional<std::string> Refusal(std::span<const std::uint8_t> bytes);

  // The bytes of filtered image data a header's picture holds: each row of each interlace pass with
  // its filter byte. 0 for a combination of depth and colour type that PNG does not allow.
  static std::uint64_t RawSize(std::uint32_t width, std::uint32_t height, int depth, int colour, bool interlaced);
};

}  // namespace engine
