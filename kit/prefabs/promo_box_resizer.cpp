/*
 * Checks whether the box is large enough and writes the verdict to status; it measures the box but
 * does not change its size.
 */
#include "kit/prefabs/promo_box_resizer.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"

namespace YorvoKitInternal {

void PromoBoxResizer::VisitFields(engine::FieldVisitor& v) {
  v.Field("autoResizeOnAdd", autoResizeOnAdd);
  v.Field("increase", increase);
  v.Field("overrideReferenceResolution", overrideReferenceResolution);
  v.Field("overrideRes", overrideRes);
  v.Field("refRes", refRes);
  v.Field("refSource", refSource);
  v.Field("minPx", minPx);
  v.Field("status", status);
  v.Field("wasResized", wasResized);
}

void PromoBoxResizer::Recalculate() {
  auto* box = GetComponent<engine::RectTransform>();
  if (box == nullptr) {
    status = "RectTransform not found";
    return;
  }
  // The order decides: the override wins over a parent's scaler, and the fixed size is used when
  // neither applies, also for a scaler in another mode.
  if (overrideReferenceResolution) {
    refRes = overrideRes;
    refSource = "override";
  } else if (auto* scaler = GetGameObject().GetComponentInParent<engine::CanvasScaler>(true);
             scaler != nullptr && scaler->UiScaleMode() == engine::ScaleMode::ScaleWithScreenSize) {
    refRes = scaler->ReferenceResolution();
    refSource = "CanvasScaler";
  } else {
    refRes = {1440, 2960};
    refSource = "fallback (1440\u00d72960)";
  }
  // Taken from the width alone: 1440 gives 630, which both sides of the box must reach.
  minPx = refRes.x * 140.0f / 320.0f;
  // The 0.25 here and below absorbs small layout fractions: a need of 630.2 becomes 630, and a
  // side of 629.8 counts as 630, while 629.7 counts as 629.
  const int needed = static_cast<int>(std::ceil(minPx - 0.25f));
  const engine::Rect rect = box->GetRect();
  const int width = static_cast<int>(std::floor(rect.width + 0.25f));
  const int height = static_cast<int>(std::floor(rect.height + 0.25f));
  status = fmt::format("Ref {0}\u00d7{1} ({2}) | need \u2265 {3} px | ", refRes.x, refRes.y, refSource, needed) +
           fmt::format("current {0}\u00d7{1} px | ", width, height) +
           (width < needed || height < needed ? "TOO SMALL" : "OK");
}

}  // namespace YorvoKitInternal
