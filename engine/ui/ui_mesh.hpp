#pragma once
// What one graphic draws: textured quads in its rectangle's local space (canvas units, the pivot at
// the origin, y up). A graphic fills it when asked; its canvas maps the quads to pixels and draws them
// through the compositor. Value type, refilled by the graphic's owner.

#include <vector>

#include "engine/core/math/color.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/render/affine2d.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct UiQuad {
  // Kept alive by the graphic that adds it (the mesh is drawn within the same render).
  const Texture* texture = nullptr;
  // Texels from the texture's top-left corner.
  Rect source;
  // Texel space (x right, y down) to the element's local space (y up).
  Affine2D texelToLocal;
  Color color = Color::White();
  // The local rectangle the quad covers. While the element is drawn without rotation, the quad is
  // limited to the pixels whose centres lie inside it, so neighbouring quads (the slices of a sliced
  // image) meet without overlap or gap and stretched texels keep crisp edges.
  Rect bounds;
  // When not empty, only the inside of this polygon (local space; any simple polygon) shows: the
  // wedge of a radial fill.
  std::vector<Vector2> polygon;
};

class UiMesh {
 public:
  void Clear() { quads_.clear(); }
  // Stretches the texels `source` over the axis-aligned local rectangle `local`; nothing when either
  // is empty.
  void AddRect(const Texture& texture, Rect source, Rect local, Color color) {
    if (source.width <= 0 || source.height <= 0 || local.width <= 0 || local.height <= 0) return;
    UiQuad quad;
    quad.texture = &texture;
    quad.source = source;
    float sx = local.width / source.width, sy = local.height / source.height;
    // Texel row source.y maps to the top of the rectangle (y up locally).
    quad.texelToLocal = Affine2D{sx, 0.0f, 0.0f, -sy, local.x - source.x * sx, local.YMax() + source.y * sy};
    quad.color = color;
    quad.bounds = local;
    quads_.push_back(std::move(quad));
  }
  void AddQuad(UiQuad quad) { quads_.push_back(std::move(quad)); }
  const std::vector<UiQuad>& Quads() const { return quads_; }
  std::vector<UiQuad>& Quads() { return quads_; }

 private:
  std::vector<UiQuad> quads_;
};

}  // namespace engine
