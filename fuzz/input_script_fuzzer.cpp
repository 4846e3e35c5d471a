// The input script: the input is a script file, loaded as the executable's --input loads it, and its
// events handed to a world's input system over the frames they are due in.

#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  const std::filesystem::path file = fuzzsupport::Scratch() / "script.json";
  fuzzsupport::WriteFile(file, fuzzsupport::Text(data, size));
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::LoadFile(file, &error);
  if (!script) return 0;
  static engine::World world;
  engine::InputSystem& input = engine::InputSystem::Of(world);
  engine::TimeState time;
  // The first frames only: events due later are read, not waited for. Each frame's input phase takes
  // what was handed over.
  for (int frame = 1; frame <= 4; ++frame) {
    time.frameCount = frame;
    time.unscaledTime = frame / 60.0;
    script->Poll(input, time);
    world.StepFrames(1, 1.0f / 60.0f);
  }
  return 0;
}
