#include "framework/util/screenshot.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/texture.hpp"

namespace Quelvar::Core {

std::shared_ptr<engine::Texture> Screenshot::Take(engine::Camera& camera) {
  const std::shared_ptr<engine::RenderTexture>& target = camera.TargetTexture();
  if (!target) {
    engine::Log::Error("Screenshot: the camera " + camera.Name() + " has no target texture");
    return nullptr;
  }
  camera.Render();
  target->SetAssetIdentity(target->AssetPath(), "TargetTexture");
  return target->ToTexture();
}

std::shared_ptr<engine::Texture> Screenshot::Resize(const engine::Texture* texture, int targetX, int targetY, int /*depth*/) {
  if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0 || targetX <= 0 || targetY <= 0) {
    engine::Log::Error("Screenshot: cannot resize " + std::string(texture ? "a texture" : "a missing texture") + " to " +
                       std::to_string(targetX) + " x " + std::to_string(targetY));
    return nullptr;
  }
  // The compositor fades a sprite's edge over one texel; a scaled copy must keep its edges, so the
  // source is drawn from a copy with its edge texels repeated one texel outwards.
  const int w = texture->Width();
  const int h = texture->Height();
  const engine::RgbaImage& src = texture->Image();
  engine::RgbaImage padded(w + 2, h + 2);
  for (int y = 0; y < h + 2; ++y) {
    int sy = std::clamp(y - 1, 0, h - 1);
    for (int x = 0; x < w + 2; ++x) {
      int sx = std::clamp(x - 1, 0, w - 1);
      std::copy_n(src.At(sx, sy), 4, padded.At(x, y));
    }
  }
  engine::Texture edges(std::move(padded));
  // The render texture lives only for this copy: it is released when the result has been read.
  engine::RenderTexture target(targetX, targetY);
  target.Surface().Clear(engine::Color::Clear());
  engine::QuadDraw quad;
  quad.texture = &edges;
  quad.source = engine::Rect(1.0f, 1.0f, static_cast<float>(w), static_cast<float>(h));
  quad.texelToTarget = engine::Affine2D::Scale(static_cast<float>(targetX) / static_cast<float>(w),
                                               static_cast<float>(targetY) / static_cast<float>(h)) *
                       engine::Affine2D::Translation(-1.0f, -1.0f);
  engine::Compositor::DrawQuad(target.Surface(), quad);
  return target.ToTexture();
}

}  // namespace Quelvar::Core
