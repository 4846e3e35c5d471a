#pragma once
// A picture that sprites cut from: RGBA texels (straight alpha, as loaded) and, built on first use,
// the premultiplied copy with a one-texel transparent border that the compositor samples. Shared by
// the sprites that use it (an asset); main thread only.

#include <cstdint>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/render/pixel.hpp"
#include "engine/render/rgba_image.hpp"

namespace engine {

class Texture : public Asset {
 public:
  // What the compositor samples: the texels premultiplied, surrounded by one transparent texel on
  // every side, so that bilinear sampling fades a sprite's edge out instead of cutting it hard.
  struct Samples {
    int width = 0;   // texture width + 2
    int height = 0;  // texture height + 2
    std::vector<Pixel> texels;
    // Each texel beside the one below it (texel (x, y), then (x, y + 1)), rows 0 .. height - 2, so
    // that one 16-byte read fetches a whole 2x2 sample.
    std::vector<Pixel> columnPairs;
  };

  Texture() = default;
  explicit Texture(RgbaImage image);

  // Decodes a PNG file; nullptr (and `error`) when it cannot be read.
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path, std::string* error = nullptr);

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const RgbaImage& Image() const { return image_; }
  // Texel (x, y), rows from the top; transparent black outside.
  Color GetPixel(int x, int y) const;
  // Replaces the texels (the sampling copy is rebuilt on next use).
  void SetImage(RgbaImage image);

  const Samples& GetSamples() const;
  // Makes the sampling copy of `image` into `out` (reusing its memory), as GetSamples does. It reads
  // nothing else, so a thread that makes pictures (video decoding) can build it off the main thread
  // and hand both to SetImage.
  static void BuildSamples(const RgbaImage& image, Samples& out);
  // Replaces the texels together with the sampling copy BuildSamples made of the same picture.
  void SetImage(RgbaImage image, Samples samples);

  // Where the visible texels (alpha above zero) are among those that a quad of `source` can
  // sample (its texels and one texel around them): the centres' x, y, x + y and x - y (texel
  // space, texel (i, j)'s centre at (i + 0.5, j + 0.5)) each lie within [lo, hi]. A quad draws
  // nothing away from them, so the compositor skips such pixels. Worked out once per rectangle.
  struct VisibleBounds {
    bool empty = true;  // no texel is visible
    float lo[4] = {}, hi[4] = {};
  };
  const VisibleBounds& VisibleBoundsOf(const Rect& source) const;
  // Bumped by every change of the texels (caches of what was drawn from it compare it).
  unsigned Version() const { return version_; }
  // Unique to this texture among all made in the process (a texture made where a freed one stood has
  // another), so caches may tell textures apart by it where an address could be reused.
  std::uint64_t Serial() const { return serial_; }

 private:
  RgbaImage image_;
  mutable Samples samples_;
  mutable bool samplesDirty_ = true;
  mutable std::map<std::array<int, 4>, VisibleBounds> visibleBounds_;  // by texel rectangle
  unsigned version_ = 0;
  std::uint64_t serial_ = NextSerial();
  static std::uint64_t NextSerial();
};

}  // namespace engine
