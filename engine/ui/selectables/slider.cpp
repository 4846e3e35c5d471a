/*
 * Keeps a number within a range and shows it as the horizontal extent of a fill rectangle. Pointer
 * presses and drags become a share of the track's width, then a value, and join the code setters
 * in Set, which clamps, stores, redraws and raises the event in that order. Changing the range or
 * the rounding runs Set on the current value, so it obeys the new rules at once.
 */
#include "engine/ui/selectables/slider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/events/pointer_event_data.hpp"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
  // Written as a negation so that a NaN maximum also lands here: every ordered comparison with NaN
  // is false.
  if (!(maxValue >= minValue)) {
    Log::Warning("Slider " + Name() + ": the maximum " + std::to_string(maxValue) + " is below the minimum " +
                 std::to_string(minValue) + "; the range is empty at the minimum");
    maxValue = minValue;
  }
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::Clamp(float value) const {
  // std::clamp would hand a NaN back unchanged.
  if (std::isnan(value)) value = minValue_;
  value = std::clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  float next = Clamp(value);
  bool changed = next != value_;
  value_ = next;
  ShowFill();
  // Raised last, so a listener reading the slider finds the new value. The comparison uses the
  // clamped value: at 1 in a range of 0..1, setting 5 raises nothing.
  if (changed && notify) onValueChanged_.Invoke(value_);
}

float Slider::NormalizedValue() const {
  if (maxValue_ <= minValue_) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float share) {
  if (std::isnan(share)) share = 0.0f;
  // In a range of 10..20 a share of 0.25 gives 12.5, or 13 with whole numbers.
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(share, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* fill) {
  fillRect_ = Handle<RectTransform>(fill);
  ShowFill();
}

void Slider::ShowFill() {
  RectTransform* fill = fillRect_.Get();
  if (!fill) return;
  fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
  fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Stored directly rather than through Set, so enabling raises no event.
  value_ = Clamp(value_);  // a file may hold a value outside its range
  ShowFill();
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const RectTransform* track = GetComponent<RectTransform>();
  if (RectTransform* fill = fillRect_.Get()) {
    // Climbs from the fill's parent to the nearest ancestor with a rectangle, stepping over plain
    // objects between them.
    for (Transform* t = fill->GetTransform().Parent(); t; t = t->Parent()) {
      if (auto* r = t->GetGameObject().GetComponent<RectTransform>()) {
        track = r;
        break;
      }
    }
  }
  if (!track) return;
  Rect area = track->ScreenRect();
  if (area.width <= 0.0f) return;
  // With a track from x 100 and 200 wide, a pointer at 150 gives 0.25; beyond either end the share
  // is clamped.
  SetNormalizedValue((eventData.position.x - area.x) / area.width);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  FollowPointer(eventData);
}

void Slider::OnBeginDrag(const PointerEventData& eventData) { FollowPointer(eventData); }
void Slider::OnDrag(const PointerEventData& eventData) { FollowPointer(eventData); }

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("wholeNumbers", wholeNumbers_);
  v.Field("value", value_);
  v.Field("fillRect", fillRect_);
  v.Field("onValueChanged", onValueChanged_);
}

}  // namespace engine
