#pragma once
// Renders elements of one drawing through librsvg and cairo onto a canvas of whole texels (the
// drawing's viewBox fitted to it), as straight-alpha RGBA. Owns its librsvg handle; one per
// version of the drawing text (the tool cuts followers out of a copy before it renders a part).

#include <memory>
#include <string>

#include "engine/render/rgba_image.hpp"

namespace levelsmith {

class SvgRenderer {
 public:
  // The drawing parsed, or nullptr with `error` set. `baseFile` resolves relative references (the
  // shared palette stylesheet).
  static std::unique_ptr<SvgRenderer> Open(const std::string& text, const std::string& baseFile, std::string& error);
  ~SvgRenderer();
  SvgRenderer(const SvgRenderer&) = delete;
  SvgRenderer& operator=(const SvgRenderer&) = delete;

  // The element `id` (with its descendants, in the document's coordinates) on a clear canvas of
  // width x height texels; only the window [x, x + out width) x [y, y + out height) of it is drawn
  // into `out` (a whole-texel shift, so the texels are those of the full canvas).
  bool Render(const std::string& id, int width, int height, int x, int y, int windowWidth, int windowHeight,
              engine::RgbaImage& out, std::string& error) const;
  // The element's inked extent on that canvas, texels: x, y, width, height; unclipped.
  bool InkRect(const std::string& id, int width, int height, double rect[4], std::string& error) const;

 private:
  SvgRenderer() = default;
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace levelsmith
