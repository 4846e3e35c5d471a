#pragma once
// A UI graphic that shows any texture, or what a camera rendered into a render texture (a thumbnail,
// a video frame), stretched over its rectangle and tinted by its colour. `uvRect` picks the part of
// the texture in normalised coordinates from its bottom-left corner. A render texture is copied into
// a texture at each draw (it may change at any render). A component beside the object's RectTransform.

#include <memory>

#include "engine/render/render_texture.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class RawImage final : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // Showing a texture stops showing a render texture, and the other way round.
  void SetTexture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return renderTexture_; }
  void SetRenderTexture(std::shared_ptr<RenderTexture> target);
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect uv);

  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<RenderTexture> renderTexture_;
  std::shared_ptr<Texture> renderCopy_;  // the render texture's pixels as last drawn
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
