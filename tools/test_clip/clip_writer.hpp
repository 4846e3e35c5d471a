#pragma once
// Writes a short H.264 video in an MP4 file from frames that a caller paints as RGB, one by one. The
// project's test clip and the video benchmark's clip are made with it; never linked into the game.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tools {

struct ClipSpec {
  int width = 96;
  int height = 64;
  int framesPerSecond = 8;
  int frames = 12;
  // x264's constant rate factor: 0 is lossless, 23 its default, higher is smaller and blurrier.
  int crf = 18;
};

class ClipWriter {
 public:
  // Paints frame `index` into `rgb` (3 bytes a pixel, rows from the top, `stride` bytes a row).
  using Painter = std::function<void(int index, std::uint8_t* rgb, int stride)>;

  // False with `error` set when the encoder or the file fails. The encoder runs on the calling thread
  // only and the container carries no version text, so the same input gives the same bytes.
  static bool WriteMp4(const std::filesystem::path& path, const ClipSpec& spec, const Painter& paint,
                       std::string* error);
};

}  // namespace tools
