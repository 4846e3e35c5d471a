/*
 * Measures the box's own rectangle against the minimum size and aspect and writes the verdict as a
 * status text; a separate calculation gives the size that would satisfy both. Neither one resizes
 * the box.
 */
#include "kit/popups/rii_box_resizer.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/field_visitor.hpp"
#include "engine/ui/rect_transform.hpp"

namespace YorvoKitInternal {

void RiiBoxResizer::Recalculate() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) {
    status = "RectTransform not found";
    return;
  }
  engine::Rect r = rect->GetRect();
  float width = r.width, height = r.height;
  // A zero height gives aspect 0 instead of a division by zero.
  currentAspect = height == 0.0f ? 0.0f : width / height;
  constexpr float kAspect = kMinWidth / kMinHeight;
  bool aspectOk = !keepAspectRatio || std::fabs(currentAspect - kAspect) <= 0.01f;
  bool sizeOk = width >= kMinWidth && height >= kMinHeight;
  // Whole numbers with halves to even, as the status has always shown them.
  auto whole = [](float v) { return static_cast<long long>(std::nearbyint(v)); };
  status = fmt::format("Required ≥ {}×{} px | ", 270, 445) + fmt::format("Current {}×{} px | ", whole(width), whole(height)) +
           fmt::format("Aspect {:.3f} ({}) | ", currentAspect, aspectOk ? "OK" : "WRONG") + (sizeOk ? "SIZE OK" : "TOO SMALL");
}

engine::Vector2 RiiBoxResizer::GetTargetSize(float width, float height) const {
  if (!keepAspectRatio) return {std::max(width, kMinWidth), std::max(height, kMinHeight)};
  // The larger ratio wins, so the result covers the given size at the fixed aspect, and 1.0 keeps
  // it from falling below the minimum: 540 x 445 gives scale 2 and so 540 x 890.
  float scale = std::max({width / kMinWidth, height / kMinHeight, 1.0f});
  return {std::ceil(kMinWidth * scale), std::ceil(kMinHeight * scale)};
}

void RiiBoxResizer::VisitFields(engine::FieldVisitor& v) {
  engine::Component::VisitFields(v);
  v.Field("autoResizeOnAdd", autoResizeOnAdd);
  v.Field("keepAspectRatio", keepAspectRatio);
  v.Field("minSize", minSize);
}

}  // namespace YorvoKitInternal
