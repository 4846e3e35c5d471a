#pragma once
// The world's input: raw pointer and key events from the host (or a script) are queued and, in the
// frame's input phase, turned into this frame's touches and key states. One per world (a world
// service, installed on first use with its input-phase hook). Main thread only.
//
// Rules: a finger reports each phase for at least one frame (a touch that goes down and up between
// two frames is Began in one frame and Ended in the next); moves within a frame are merged; touches
// are listed in the order their fingers went down. With multi-touch off (ScreenState's switch) only
// one finger is reported: the one that went down while no other was reported; fingers that go down
// while it is held are ignored for their whole contact. A key pressed and released within one frame
// is down in that frame and up in the next. Typed text (the window's text input, or the characters of
// scripted key presses) is handed over whole in the frame after it was typed.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/vector2.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"

namespace engine {

class World;
class InputSource;

class InputSystem {
 public:
  explicit InputSystem(World& world);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The world's input system, installed on first use.
  static InputSystem& Of(World& world);
  World& GetWorld() const { return world_; }

  // ---- raw events (take effect at the next input phase) ----
  void PointerDown(int fingerId, Vector2 position);
  void PointerMove(int fingerId, Vector2 position);
  void PointerUp(int fingerId, Vector2 position);
  void PointerCancel(int fingerId);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  // Text typed (UTF-8): what a keyboard or an input method produced, apart from the keys themselves.
  void TypeText(std::string_view utf8);
  void AddSource(std::shared_ptr<InputSource> source);
  void RemoveSource(const std::shared_ptr<InputSource>& source);

  // ---- this frame ----
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& Touches() const { return touches_; }
  // Out of range: logged, and a canceled touch of finger -1.
  Touch GetTouch(int index) const;
  bool MultiTouchEnabled() const;
  void SetMultiTouchEnabled(bool enabled);

  bool GetKey(KeyCode key) const { return Has(held_, key); }
  bool GetKeyDown(KeyCode key) const { return Has(down_, key); }
  bool GetKeyUp(KeyCode key) const { return Has(up_, key); }
  bool AnyKey() const { return !held_.empty(); }
  bool AnyKeyDown() const { return !down_.empty(); }
  // The text typed since the last input phase (UTF-8; empty when none). Text fields take it.
  const std::string& TypedText() const { return typed_; }

  // The input phase: polls the sources and builds this frame's state.
  void Update();

 private:
  enum class RawKind { Down, Move, Up, Cancel };
  struct RawEvent {
    RawKind kind;
    int finger;
    Vector2 position;
  };
  struct Finger {
    int id = 0;
    bool down = false;       // touching (including the frame it ends in)
    bool ignored = false;    // went down while another finger was reported (multi-touch off)
    bool ending = false;     // reported Ended or Canceled this frame
    std::uint64_t order = 0; // when it went down
    Vector2 position;
    Vector2 previous;
    TouchPhase phase = TouchPhase::Stationary;
    std::deque<RawEvent> pending;
  };
  struct KeyEvent {
    KeyCode key;
    bool down;
  };

  static bool Has(const std::vector<KeyCode>& set, KeyCode key);
  Finger& FingerFor(int id);
  void StepFinger(Finger& f);
  void StepKeys();

  World& world_;
  int hookId_ = 0;
  std::vector<std::shared_ptr<InputSource>> sources_;
  std::vector<RawEvent> rawQueue_;
  std::vector<KeyEvent> keyQueue_;
  std::string textQueue_;
  std::string typed_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<KeyCode> held_, down_, up_;
  std::uint64_t nextOrder_ = 1;
  int reportedFinger_ = -1;  // the one finger reported while multi-touch is off; -1 none
};

}  // namespace engine
