#pragma once
// A layout check for the promotion slot's box: whether its rectangle is at least as large as the
// publisher asks for its reference resolution (140 of each 320 reference pixels), written as a
// status line. A component beside the box's RectTransform; nothing in the running game calls it.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math/vector2.hpp"

namespace YorvoKitInternal {

class PromoBoxResizer final : public engine::Component {
 public:
  bool autoResizeOnAdd = true;
  bool increase = true;
  bool overrideReferenceResolution = false;
  engine::Vector2 overrideRes{1440, 2960};
  engine::Vector2 refRes;
  std::string refSource;
  float minPx = 0.0f;
  std::string status;
  bool wasResized = false;

  // Works out the reference resolution, the size needed and the status line.
  void Recalculate();

  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace YorvoKitInternal
