/*
 * Callers only append to queues; Update is where the visible state changes. It polls the sources
 * first, so what they push counts in the same frame, then retires ended fingers and deals the raw
 * events out to a queue per finger. Each finger takes from its queue only what one frame can
 * report and leaves the rest for later frames; keys are held back in a similar way. The touch
 * list, key sets and typed text then stay fixed until the next update.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/collider_pointer_events.hpp"
#include "engine/input/input_source.hpp"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
  hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Update(); });
}

InputSystem::~InputSystem() { world_.RemovePhaseHook(hookId_); }

InputSystem& InputSystem::Of(World& world) {
  if (auto* input = world.FindService<InputSystem>()) return *input;
  auto input = std::make_shared<InputSystem>(world);
  InputSystem& ref = *input;
  // Registered before the pointer events are installed, because their Of asks for the input system
  // again and must find this one.
  world.SetService<InputSystem>(std::move(input));
  // Pointer events on colliders come with input, right after its update.
  ColliderPointerEvents::Of(world);
  return ref;
}

void InputSystem::PointerDown(int fingerId, Vector2 position) { rawQueue_.push_back({RawKind::Down, fingerId, position}); }
void InputSystem::PointerMove(int fingerId, Vector2 position) { rawQueue_.push_back({RawKind::Move, fingerId, position}); }
void InputSystem::PointerUp(int fingerId, Vector2 position) { rawQueue_.push_back({RawKind::Up, fingerId, position}); }
void InputSystem::PointerCancel(int fingerId) { rawQueue_.push_back({RawKind::Cancel, fingerId, {}}); }
void InputSystem::KeyDown(KeyCode key) {
  if (key != KeyCode::None) keyQueue_.push_back({key, true});
}
void InputSystem::KeyUp(KeyCode key) {
  if (key != KeyCode::None) keyQueue_.push_back({key, false});
}

void InputSystem::TypeText(std::string_view utf8) { textQueue_.append(utf8); }

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
  // Null is ignored, and a source added twice is kept once, so it is not polled twice in a frame.
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(std::move(source));
}

void InputSystem::RemoveSource(const std::shared_ptr<InputSource>& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" + std::to_string(TouchCount()) +
               " touches)");
    return Touch{};
  }
  return touches_[static_cast<std::size_t>(index)];
}

bool InputSystem::MultiTouchEnabled() const { return world_.ScreenData().multiTouchEnabled; }
void InputSystem::SetMultiTouchEnabled(bool enabled) { world_.ScreenData().multiTouchEnabled = enabled; }

bool InputSystem::Has(const std::vector<KeyCode>& set, KeyCode key) {
  return std::find(set.begin(), set.end(), key) != set.end();
}

// The reference holds only until the next call, which may grow the vector and move its elements.
InputSystem::Finger& InputSystem::FingerFor(int id) {
  for (Finger& f : fingers_) {
    if (f.id == id) return f;
  }
  fingers_.push_back(Finger{});
  fingers_.back().id = id;
  return fingers_.back();
}

void InputSystem::Update() {
  // A source may add or remove sources while being polled, so the loop runs over a copy. The copy
  // also keeps a removed source alive until the loop ends; an added one is first polled next
  // frame.
  auto sources = sources_;
  for (auto& s : sources) Guard("Exception in an input source", [&] { s->Poll(*this, world_.TimeData()); });

  // Fingers that ended last frame are gone now.
  for (Finger& f : fingers_) {
    if (!f.ending) continue;
    // Frees the single reported place before new events are stepped, so another finger going down
    // in this frame can take it.
    if (f.id == reportedFinger_) reportedFinger_ = -1;
    f.down = false;
    f.ending = false;
    f.ignored = false;
  }
  // A lifted finger with events still waiting is kept, since they may hold its next touch.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down && f.pending.empty(); }),
                 fingers_.end());
  for (const RawEvent& e : rawQueue_) FingerFor(e.finger).pending.push_back(e);
  rawQueue_.clear();
  for (Finger& f : fingers_) StepFinger(f);

  std::vector<const Finger*> shown;
  for (const Finger& f : fingers_) {
    if (!f.down || f.ignored) continue;
    if (!MultiTouchEnabled() && f.id != reportedFinger_) continue;
    shown.push_back(&f);
  }
  // Slots do not always follow the order of going down: a finger that lifts and touches again from
  // its waiting events keeps its old slot but gets a higher order number.
  std::sort(shown.begin(), shown.end(), [](const Finger* a, const Finger* b) { return a->order < b->order; });
  touches_.clear();
  for (const Finger* f : shown) {
    Touch t;
    t.fingerId = f->id;
    t.position = f->position;
    t.deltaPosition = f->phase == TouchPhase::Began ? Vector2::Zero() : f->position - f->previous;
    t.phase = f->phase;
    touches_.push_back(t);
  }
  StepKeys();
  // Replaces last frame's text even when nobody read it. The queue is cleared afterwards because a
  // moved-from string has no guaranteed content.
  typed_ = std::move(textQueue_);
  textQueue_.clear();
}

// Advances one finger by one frame. With down, move and up all queued, the first frame reports
// Began at the down position, and the second applies the move and reports Ended at the up
// position.
void InputSystem::StepFinger(Finger& f) {
  f.previous = f.position;
  if (!f.down) {
    while (!f.pending.empty() && f.pending.front().kind != RawKind::Down) f.pending.pop_front();
    // Moves, ups and cancels ahead of a down belong to no touch and have just been dropped.
    if (f.pending.empty()) return;
    RawEvent e = f.pending.front();
    f.pending.pop_front();
    f.down = true;
    f.order = nextOrder_++;
    f.position = f.previous = e.position;
    f.phase = TouchPhase::Began;
    f.ignored = false;
    if (!MultiTouchEnabled()) {
      if (reportedFinger_ == -1) {
        reportedFinger_ = f.id;
      } else {
        f.ignored = true;
      }
    }
    // Stops at the down so that Began gets a frame of its own; later events stay queued.
    return;
  }
  while (!f.pending.empty()) {
    RawEvent e = f.pending.front();
    f.pending.pop_front();
    switch (e.kind) {
      case RawKind::Move:
        f.position = e.position;
        break;
      case RawKind::Down:
        break;  // already touching: a repeated down changes nothing
      case RawKind::Up:
        f.position = e.position;
        f.phase = TouchPhase::Ended;
        f.ending = true;
        // Events behind the release wait, so a quick second tap begins in the next frame.
        return;
      case RawKind::Cancel:
        f.phase = TouchPhase::Canceled;
        f.ending = true;
        return;
    }
  }
  // Compares only where the frame started and ended: a finger that moved away and back within it
  // is Stationary.
  f.phase = f.position != f.previous ? TouchPhase::Moved : TouchPhase::Stationary;
}

void InputSystem::StepKeys() {
  down_.clear();
  up_.clear();
  // The queue is emptied first because the loop puts held-back events into it again for the next
  // frame.
  auto queue = std::move(keyQueue_);
  keyQueue_.clear();
  std::vector<KeyCode> deferred;
  for (const KeyEvent& e : queue) {
    // A key released in the frame it went down keeps its release (and what follows) for the next frame.
    if (Has(deferred, e.key)) {
      keyQueue_.push_back(e);
      continue;
    }
    if (e.down) {
      // A repeated down of a held key, such as a keyboard's auto-repeat, does not report the key
      // as newly pressed.
      if (!Has(held_, e.key)) {
        held_.push_back(e.key);
        down_.push_back(e.key);
      }
    } else if (Has(down_, e.key)) {
      // With down, up, down queued for one key, this frame reports the first down and holds back
      // the other two. The next frame then reports both a release and a press, and the key ends up
      // held.
      deferred.push_back(e.key);
      keyQueue_.push_back(e);
    } else if (Has(held_, e.key)) {
      held_.erase(std::find(held_.begin(), held_.end(), e.key));
      up_.push_back(e.key);
    }
  }
}

}  // namespace engine
