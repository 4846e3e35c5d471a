/*
 * Holds the data side of a clip: its fields, its length and its event order. Both ways of filling
 * the events, AddEvent and reading fields, end in SortEvents, so playback can fire them in list
 * order.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>

namespace engine {

void ClipCurve::VisitFields(FieldVisitor& v) {
  v.Field("path", path);
  v.Field("type", type);
  v.Field("property", property);
  v.Field("curve", curve);
}

void AnimationEvent::VisitFields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("function", function);
  v.Field("intParameter", intParameter);
  v.Field("floatParameter", floatParameter);
  v.Field("stringParameter", stringParameter);
}

float AnimationClip::Length() const {
  // A set length wins even over later keys; otherwise keys ending at 2.0 and an event at 2.5 give
  // 2.5.
  if (length_ > 0.0f) return length_;
  float end = 0.0f;
  for (const ClipCurve& c : curves_) end = std::max(end, c.curve.EndTime());
  for (const AnimationEvent& e : events_) end = std::max(end, e.time);
  return end;
}

void AnimationClip::AddEvent(AnimationEvent event) {
  events_.push_back(std::move(event));
  SortEvents();
}

void AnimationClip::SortEvents() {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::VisitFields(FieldVisitor& v) {
  v.Field("name", name_);
  v.Field("length", length_);
  v.Field("wrapMode", wrapMode_);
  v.Field("curves", curves_);
  v.Field("events", events_);
  if (v.GetMode() == FieldVisitor::Mode::Read) {
    // Read values bypass SetLength and AddEvent, so their rules are applied here.
    if (length_ < 0.0f) length_ = 0.0f;
    SortEvents();
  }
}

}  // namespace engine
