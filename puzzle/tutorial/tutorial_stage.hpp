#pragma once
// The animated hand of the tutorial and the hints: it presses on a part, moves to the part's place,
// lets go, pauses, and starts over until it is disabled. A press anywhere on the screen stops the
// loop; the release resumes it after `_delayAfterClick`. Its "Press" and "UnPress" states are the
// tween player `_animator`'s "Pressed" and "Normal" tweeners. A component of the in-level screen;
// the tutorial and hint managers drive it.

#include <cstdint>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quelvar::Core::Ui {
class UiTweenerComponent;
}

namespace GameModes::Sliced::Tutorial {

// A stable hash of an animator state's name (FNV-1a).
constexpr int StateHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return static_cast<int>(h);
}

class TutorialStage : public engine::Component {
 public:
  static constexpr int Press = StateHash("Press");
  static constexpr int Stop = StateHash("UnPress");

  // Shows the press at `startTransform` and the move to `secondTransform`, after
  // `_timeBeforeAnimation`, again and again. Either transform gone ends the loop at its next step.
  void Play(engine::Transform* startTransform, engine::Transform* secondTransform);
  // Stops the hand for good (until the next Play): the move is killed and "UnPress" plays. The hand
  // object stays on; what it shows after "UnPress" is the tweeners' business.
  virtual void Disable();

  bool IsCompleted() const { return _isCompleted; }
  // Where the press starts and where the move ends; null when gone or not given.
  engine::Transform* StartTransform() const { return _startTransform.Get(); }
  engine::Transform* SecondTransform() const { return _secondTransform.Get(); }
  // Where the transform's world position shows on `_canvas`, in the canvas rectangle's units from
  // its lower-left corner.
  engine::Vector3 GetPositionOnScreen(const engine::Transform& transform) const;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::GameObject> _canvas;
  engine::Handle<Quelvar::Core::Ui::UiTweenerComponent> _animator;
  float _timeBeforeAnimation = 0.5f;
  engine::Handle<engine::RectTransform> _objectToMove;
  float _waitTime = 0.5f;
  float _moveTime = 1.0f;
  float _timeBetweenAnimations = 0.75f;
  float _delayAfterClick = 1.0f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Stops the loop where it is (a running move goes on) and lifts the hand.
  void Hide();
  // Starts the loop again after `_delayAfterClick`.
  void Show();
  // One loop after another, the first after `delay`.
  engine::Routine Loop(float delay);
  void PlayState(int state);

  engine::Handle<engine::Transform> _startTransform;
  engine::Handle<engine::Transform> _secondTransform;
  bool _isCompleted = false;
  engine::Tween _tween;
  bool _nextTurn = false;
  // The state played last: none yet, Press or Stop.
  int _lastState = 0;
};

}  // namespace GameModes::Sliced::Tutorial
