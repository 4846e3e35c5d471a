#pragma once
// Something that feeds raw input into the input system at the start of each input phase: scripted
// input in the headless host and in tests. (The window host pushes its events directly.)

namespace engine {

class InputSystem;
struct TimeState;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Pushes the events that are due by this frame (`time` is the frame's clock).
  virtual void Poll(InputSystem& input, const TimeState& time) = 0;
};

}  // namespace engine
