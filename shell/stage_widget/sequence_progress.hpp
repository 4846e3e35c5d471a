#pragma once
// One prepared stage progress widget: a row of circles joined by a line. The circle of the current
// stage is lit; each advance grows the line to the next circle, then lights it. The in-level screen
// holds several of them, and the chooser (SequenceProgressInitialize) shows the one that fits.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "shell/stage_widget/sequence_circle.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace GameModes::Sliced::Core::UI {

class SequenceProgress : public engine::Component {
 public:
  int CirclesCount() const { return static_cast<int>(_sequenceCircles.size()); }
  // Every circle has both images: a widget without them cannot be lit.
  bool HasAllCircleImages() const;
  int ActiveIndex() const { return _activeIndex; }

  // Keeps the timings and starts over: circle 0 lit, the others unlit, the line empty, at once.
  void Init(std::shared_ptr<SequenceProgressData> data);
  // Fades in from alpha 0 over ShowProgressTime.
  void Enable();
  // Instant: alpha 0 and off at once; else fades out over HideProgressTime, then off.
  void Disable(bool instant);
  // One circle on: the line grows to it over LineFillTime, then it lights. Past the last circle
  // only "End of sequence in UI" is logged.
  void MoveNext();
  // One circle back, the mirror of MoveNext.
  void MovePrev();
  // The circle's images tween to the lit or unlit colours over `time` (0: at once).
  void SetCircleColor(int circleIndex, bool active, float time);
  // The line's width tweens to `_lineSize` x `sizeClamped` (height kept) over `time`, then
  // `onComplete` runs.
  void SetLineSize(float sizeClamped, float time, std::function<void()> onComplete);

  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<SequenceCircle> _sequenceCircles;
  engine::Handle<engine::RectTransform> _line;
  float _lineSize = 0;
  engine::Color _frontActiveCircleColor{1, 1, 1, 1};
  engine::Color _backActiveCircleColor{1, 1, 1, 1};
  engine::Color _frontNonActiveCircleColor{1, 1, 1, 1};
  engine::Color _backNonActiveCircleColor{1, 1, 1, 1};

 protected:
  void Awake() override;

 private:
  engine::CanvasGroup* Group();
  void MoveTo(int index);
  float Fraction(int index) const;

  int _activeIndex = 0;
  std::shared_ptr<SequenceProgressData> _sequenceProgressData;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  // The running fade and line growth: a new one replaces the old (a fade-out left running would
  // switch a widget off that was just shown again).
  engine::Tween _fade;
  engine::Tween _lineTween;
};

}  // namespace GameModes::Sliced::Core::UI
