#pragma once
// A layout check for a reward popup's box (no caller in the running game): whether the box keeps the
// 270 x 445 aspect and is at least that large, as a status text, and the size it should have.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math/vector2.hpp"

namespace YorvoKitInternal {

class RiiBoxResizer final : public engine::Component {
 public:
  static constexpr float kMinWidth = 270.0f;
  static constexpr float kMinHeight = 445.0f;

  bool autoResizeOnAdd = true;
  bool keepAspectRatio = true;
  engine::Vector2 minSize{kMinWidth, kMinHeight};
  float currentAspect = 0.0f;
  std::string status;
  bool wasResized = false;

  void Recalculate();
  engine::Vector2 GetTargetSize(float width, float height) const;
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace YorvoKitInternal
