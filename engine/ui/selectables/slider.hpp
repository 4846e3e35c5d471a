#pragma once
// A UI slider: a value within a range (minimum..maximum, optionally whole numbers) shown by a fill
// rectangle that stretches from the left edge of its track to the value's share of it. A pointer
// pressed or dragged on it (while interactable) sets the value from where the pointer is along the
// track. Every change raises the value-changed event, except one made without notice. The track is
// the fill's parent rectangle (the slider's own without a fill). Rectangles are held by handles.

#include "engine/assets/serialized_event.hpp"
#include "engine/ui/events/drag_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/selectable.hpp"

namespace engine {

class Slider : public Selectable, public DragHandler {
 public:
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  // The range; a maximum below the minimum is taken as the minimum (logged). The value is kept in it.
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);

  float Value() const { return value_; }
  // Clamped into the range (and rounded with whole numbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a share of the range, 0..1 (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float share);
  SerializedEvent<float>& OnValueChanged() { return onValueChanged_; }

  RectTransform* FillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* fill);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void ShowFill();
  void FollowPointer(const PointerEventData& eventData);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Handle<RectTransform> fillRect_;
  SerializedEvent<float> onValueChanged_;
};

}  // namespace engine
