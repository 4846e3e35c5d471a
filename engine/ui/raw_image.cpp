/*
 * Adds one textured rectangle to the mesh from either of two sources; each source setter clears
 * the other. PopulateMesh reads a render texture back into a copy it keeps and refills, then
 * treats that like a plain texture. The setters mark the vertices dirty.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/core/math/vector4.hpp"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  renderTexture_.reset();
  SetVerticesDirty();
}

void RawImage::SetRenderTexture(std::shared_ptr<RenderTexture> target) {
  renderTexture_ = std::move(target);
  texture_.reset();
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
  uvRect_ = uv;
  SetVerticesDirty();
}

void RawImage::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  const Texture* texture = texture_.get();
  if (renderTexture_) {
    if (!renderCopy_) renderCopy_ = std::make_shared<Texture>();
    renderCopy_->SetImage(renderTexture_->ReadPixels());
    texture = renderCopy_.get();
  }
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
    Graphic::PopulateMesh(mesh, rect);  // nothing to show yet: its colour, like an empty image
    return;
  }
  // With a 200 by 100 texture, uv (0, 0, 1, 0.25) gives y = (1 - 0.25) * 100 = 75 and height 25:
  // the bottom rows.
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // uv y runs up from the bottom; texel rows run down from the top.
  Rect source(uvRect_.x * w, (1.0f - uvRect_.YMax()) * h, uvRect_.width * w, uvRect_.height * h);
  mesh.AddRect(*texture, source, rect, GetColor());
}

void RawImage::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  // Copied back after the visit, since the visitor may have written it.
  Vector4 uv(uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height);
  v.Field("uvRect", uv);
  uvRect_ = Rect(uv.x, uv.y, uv.z, uv.w);
}

}  // namespace engine
