#pragma once
// What a renderer draws with during one render: the target, the camera's view of it, the union of
// the masks that apply to this renderer (or none) and the clip rectangle. Made by the render system
// for each renderer; lives for the call.

#include <vector>

#include "engine/core/math/color.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/compositor.hpp"
#include "engine/render/sprite_mask_interaction.hpp"

namespace engine {

class Sprite;

// A quad kept to be drawn later, band by band, with the rows [firstRow, endRow) it can touch.
struct RecordedQuad {
  QuadDraw quad;
  PixelClip clip;
  // When set, DrawSprite keeps its quads here instead of drawing them (the render system draws the
  // world's renderers this way, then draws the kept quads band by band on several threads).
  std::vector<RecordedQuad>* record = nullptr;
  int firstRow = 0, endRow = 0;
};

struct RenderContext {
  Framebuffer& target;
  const CameraView& view;
  const MaskBuffer* mask = nullptr;  // set only for renderers that interact with masks
  bool visibleOutsideMask = false;
  PixelClip clip;
  // When set, DrawSprite keeps its quads here instead of drawing them (the render system draws the
  // world's renderers this way, then draws the kept quads band by band on several threads).
  std::vector<RecordedQuad>* record = nullptr;

  // Draws a sprite whose local x-y plane (units, pivot at the origin, y up) maps to the target by
  // `localToTarget`; flips mirror it about its pivot.
  void DrawSprite(const Sprite& sprite, const Affine2D& localToTarget, Color tint, bool flipX = false,
                  bool flipY = false) const;
};

}  // namespace engine
