/*
 * Steps the world in a plain loop with no waiting between frames. What it changes around the loop
 * is undone afterwards: the input source is removed, and drawing every frame, forced on for
 * timing, returns to its earlier setting. A file that cannot be written turns the exit code to 1
 * but does not stop the run.
 */
#include "engine/host/headless_host.hpp"

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

int HeadlessHost::Run(World& world) {
  world.MakeCurrent();
  InputSystem& input = InputSystem::Of(world);
  if (options_.input) input.AddSource(options_.input);
  RenderSystem& render = RenderSystem::Of(world);
  int exitCode = 0;
  auto capture = [&](const std::filesystem::path& path) {
    if (!render.CaptureNow(path)) exitCode = 1;
  };

  const bool timed = !options_.frameTimes.empty();
  const bool renderedEveryFrame = render.RendersEveryFrame();
  if (timed) render.SetRenderEveryFrame(true);

  while ((options_.frames < 0 || framesRun_ < options_.frames) && !world.App().quitRequested) {
    float step = options_.frameSeconds;
    if (step <= 0.0f) {
      // The target rate is read again on each pass, so a change by the game counts from the next
      // frame; 30 gives a step of 1/30 s, and 0 or less gives 1/60 s.
      int fps = world.App().targetFrameRate;
      step = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
    }
    const auto start = std::chrono::steady_clock::now();
    world.Step(step);
    ++framesRun_;
    // The count was raised just above, so frame 1 matches after the first step. Several files may
    // name the same frame.
    for (const auto& [frame, path] : options_.screenshots) {
      if (frame == framesRun_) capture(path);
    }
    if (timed) {
      times_.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  if (!options_.finalScreenshot.empty()) capture(options_.finalScreenshot);
  if (timed) {
    render.SetRenderEveryFrame(renderedEveryFrame);
    Log::Info(FrameTimes::Describe(times_.Summarise()));
    std::string error;
    if (!times_.WriteFile(options_.frameTimes, &error)) {
      Log::Error("Frame times not written: " + error);
      exitCode = 1;
    }
  }
  if (options_.input) input.RemoveSource(options_.input);
  world.SendQuit();
  return exitCode;
}

}  // namespace engine
