#pragma once
// An off-screen surface of a fixed size that a camera renders into; its pixels can be read back
// (screen captures, thumbnails). Shared (an asset) between the camera and whoever reads it.

#include <memory>

#include "engine/core/asset.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class RenderTexture : public Asset {
 public:
  RenderTexture(int width, int height) : surface_(width, height) {}

  int Width() const { return surface_.Width(); }
  int Height() const { return surface_.Height(); }
  Framebuffer& Surface() { return surface_; }
  const Framebuffer& Surface() const { return surface_; }

  // The whole surface, straight alpha, rows from the top.
  RgbaImage ReadPixels() const { return surface_.ToImage(); }
  // A rectangle of it (pixels from the top-left corner, clipped to the surface).
  RgbaImage ReadPixels(Rect area) const;
  // A new texture holding the current pixels.
  std::shared_ptr<Texture> ToTexture() const { return std::make_shared<Texture>(ReadPixels()); }

 private:
  Framebuffer surface_;
};

}  // namespace engine
