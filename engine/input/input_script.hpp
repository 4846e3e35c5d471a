#pragma once
// Timed input for the headless host, tests and the player bot: touches (down, move, up, cancel) at
// screen positions, key presses, and the signals a phone's system sends the application (pause and
// resume, focus lost and gained, low memory, quit), each due at a time (seconds of unscaled time since
// start) or at a frame number. Built in code or read from a JSON file (format in
// docs/engine-render.md). As an input source it hands every event that is due to the input system (the
// signals to its world) at the start of the frame's input phase, in the order the events were added. A
// key pressed by the script also types its character (shift held in the script gives the shifted one),
// as a keyboard would, so scripted keys reach text fields.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/vector2.hpp"
#include "engine/input/input_source.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

// When an event is due: at a time, or at a frame.
struct InputWhen {
  double seconds = 0.0;
  int frame = -1;  // >= 0: due at the input phase of this frame (the first frame is 1)
  static InputWhen At(double seconds) { return {seconds, -1}; }
  static InputWhen Frame(int frame) { return {0.0, frame}; }
};

class InputScript final : public InputSource {
 public:
  enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Pause, Resume, FocusLost, FocusGained, LowMemory, Quit };
  struct Event {
    InputWhen when;
    Kind kind = Kind::Down;
    int finger = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
  };

  InputScript& Down(InputWhen when, Vector2 position, int finger = 0);
  InputScript& Move(InputWhen when, Vector2 position, int finger = 0);
  InputScript& Up(InputWhen when, Vector2 position, int finger = 0);
  InputScript& Cancel(InputWhen when, int finger = 0);
  InputScript& KeyDown(InputWhen when, KeyCode key);
  InputScript& KeyUp(InputWhen when, KeyCode key);
  // Down and up together (the key is down in that frame and up in the next).
  InputScript& KeyPress(InputWhen when, KeyCode key);
  // One of the application signals (Pause .. Quit): the world's pause, focus and low-memory notices;
  // Quit asks the host to stop after that frame (Application::Quit).
  InputScript& Signal(InputWhen when, Kind signal);
  // Down at `from`, `steps` moves evenly towards `to` over `seconds` (or frames, for a frame-timed
  // start), up at `to`.
  InputScript& Drag(InputWhen start, Vector2 from, Vector2 to, double seconds, int steps = 10, int finger = 0);

  // The bounds of a script file's numbers. A frame-timed drag ends at most kMaxFrame + kMaxDuration,
  // which an int still holds; a drag's moves are allocated up front, so their count is bounded.
  static constexpr std::int64_t kMaxFrame = 1'000'000'000;
  static constexpr double kMaxSeconds = 1e9;
  static constexpr double kMaxDuration = 1e9;
  static constexpr std::int64_t kMaxDragSteps = 1000;

  // nullopt with `error` (naming the source, the event and the field) when the description is wrong.
  static std::optional<InputScript> FromJson(const nlohmann::json& script, const std::string& source,
                                             std::string* error);
  static std::optional<InputScript> LoadFile(const std::filesystem::path& path, std::string* error);

  const std::vector<Event>& Events() const { return events_; }
  // Every event has been handed over.
  bool Finished() const;

  void Poll(InputSystem& input, const TimeState& time) override;

 private:
  std::vector<Event> events_;
  std::vector<bool> sent_;
  bool shiftHeld_ = false;  // by this script's own events
};

}  // namespace engine
