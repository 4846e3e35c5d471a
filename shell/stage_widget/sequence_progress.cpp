/*
 * Draws a row of circles joined by a line and animates both as stages pass. Init begins a level:
 * it stores the timings, stops a leftover line growth and resets the row without animation.
 * MoveNext and MovePrev then shift the active index and hand it to MoveTo, which turns it into a
 * line width and lights the circle once the growth ends. Enable and Disable work apart from this,
 * fading the canvas group and switching the object on or off.
 */
#include "shell/stage_widget/sequence_progress.hpp"

#include <algorithm>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tweens.hpp"

namespace GameModes::Sliced::Core::UI {

void SequenceProgress::VisitFields(engine::FieldVisitor& v) {
  v.Field("_sequenceCircles", _sequenceCircles);
  v.Field("_line", _line);
  v.Field("_lineSize", _lineSize);
  v.Field("_frontActiveCircleColor", _frontActiveCircleColor);
  v.Field("_backActiveCircleColor", _backActiveCircleColor);
  v.Field("_frontNonActiveCircleColor", _frontNonActiveCircleColor);
  v.Field("_backNonActiveCircleColor", _backNonActiveCircleColor);
}

void SequenceProgress::Awake() { Group(); }

engine::CanvasGroup* SequenceProgress::Group() {
  // Also before the first wake: a widget kept switched off until it is chosen is faded in from 0.
  if (!_canvasGroup.Get()) _canvasGroup = engine::Handle<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  return _canvasGroup.Get();
}

bool SequenceProgress::HasAllCircleImages() const {
  return std::all_of(_sequenceCircles.begin(), _sequenceCircles.end(),
                     [](const SequenceCircle& c) { return c.FrontCircle.Get() && c.BackCircle.Get(); });
}

// Null data is replaced by the default timings, so the later calls have values to work with.
void SequenceProgress::Init(std::shared_ptr<SequenceProgressData> data) {
  _sequenceProgressData = data ? std::move(data) : std::make_shared<SequenceProgressData>();
  _activeIndex = 0;
  // A growth still running from an earlier level must not light a circle of this one.
  _lineTween.Kill(false);
  for (int i = 0; i < CirclesCount(); ++i) SetCircleColor(i, false, 0);
  SetLineSize(0, 0, nullptr);
  // Has to follow the loop above, which paints circle 0 unlit as well.
  SetCircleColor(0, true, 0);
}

void SequenceProgress::Enable() {
  _fade.Kill(false);
  auto* group = Group();
  // Alpha goes to 0 before the object is switched on, so it does not appear at its old opacity
  // first. Without a canvas group the widget simply appears, with no fade.
  if (group) group->SetAlpha(0);
  GetGameObject().SetActive(true);
  if (!group) return;
  const float time = _sequenceProgressData ? _sequenceProgressData->ShowProgressTime : SequenceProgressData().ShowProgressTime;
  _fade = engine::UiTweens::FadeTo(*group, 1.0f, time);
}

void SequenceProgress::Disable(bool instant) {
  _fade.Kill(false);
  auto* group = Group();
  if (instant || !group) {
    if (group) group->SetAlpha(0);
    GetGameObject().SetActive(false);
    return;
  }
  const float time = _sequenceProgressData ? _sequenceProgressData->HideProgressTime : SequenceProgressData().HideProgressTime;
  engine::Handle<engine::GameObject> self(&GetGameObject());
  // The callback holds a handle and tests it, as the object may be gone by the time the fade ends.
  _fade = engine::UiTweens::FadeTo(*group, 0.0f, time).OnComplete([self] {
    if (auto* object = self.Get()) object->SetActive(false);
  });
}

void SequenceProgress::MoveNext() {
  // With 3 circles, the two calls after Init move to 1 and 2; the third makes the index 3 and only
  // logs.
  ++_activeIndex;
  if (_activeIndex >= CirclesCount()) {
    engine::Log::Info("End of sequence in UI");
    return;
  }
  MoveTo(_activeIndex);
}

void SequenceProgress::MovePrev() {
  --_activeIndex;
  if (_activeIndex < 0) {
    engine::Log::Info("End of sequence in UI");
    return;
  }
  MoveTo(_activeIndex);
}

// Circle positions are spread evenly from 0 to 1: of 4 circles, index 1 gives 1/3, so a line size
// of 300 becomes a width of 100. A single circle gives 0, which avoids dividing by zero.
float SequenceProgress::Fraction(int index) const {
  return CirclesCount() > 1 ? static_cast<float>(index) / static_cast<float>(CirclesCount() - 1) : 0.0f;
}

void SequenceProgress::MoveTo(int index) {
  const auto data = _sequenceProgressData ? _sequenceProgressData : std::make_shared<SequenceProgressData>();
  // An earlier growth still running ends at once, lighting its circle, so every advance shows.
  _lineTween.Kill(true);
  // The callback shares ownership of the timings, so they outlive a later Init that replaces them.
  engine::Handle<SequenceProgress> self(this);
  SetLineSize(Fraction(index), data->LineFillTime, [self, index, data] {
    if (auto* widget = self.Get()) widget->SetCircleColor(index, true, data->CircleColorChangeColorTime);
  });
}

void SequenceProgress::SetCircleColor(int circleIndex, bool active, float time) {
  if (circleIndex < 0 || circleIndex >= CirclesCount()) return;
  const SequenceCircle& circle = _sequenceCircles[circleIndex];
  auto paint = [time](engine::Image* image, engine::Color color) {
    if (!image) return;
    // An older colour tween on the same image would keep writing over the new colour.
    engine::Tweens::Kill(image);
    if (time <= 0) {
      image->SetColor(color);
    } else {
      engine::UiTweens::ColorTo(*image, color, time);
    }
  };
  paint(circle.FrontCircle.Get(), active ? _frontActiveCircleColor : _frontNonActiveCircleColor);
  paint(circle.BackCircle.Get(), active ? _backActiveCircleColor : _backNonActiveCircleColor);
}

void SequenceProgress::SetLineSize(float sizeClamped, float time, std::function<void()> onComplete) {
  auto* line = _line.Get();
  const float width = _lineSize * sizeClamped;
  // With no line or no duration the callback still runs, before this call returns, so the circle
  // lights either way.
  if (!line || time <= 0) {
    if (line) line->SetSizeWithCurrentAnchors(0, width);
    if (onComplete) onComplete();
    return;
  }
  _lineTween = engine::UiTweens::WidthTo(*line, width, time).OnComplete([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

}  // namespace GameModes::Sliced::Core::UI
