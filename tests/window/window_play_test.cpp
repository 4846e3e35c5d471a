// A fixture scene played in the window through the real pointer (XTest events through the X server:
// press on a part, move, release on its place), frame for frame against the headless run of the
// same script: the frames the window shows equal the headless screenshots pixel for pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "engine/assets/data_layer.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "engine/engine_types.hpp"
#include "shell/shell_types.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/window/window_host.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/png_codec.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "tests/puzzle/support/picture_test.hpp"
#include "tests/window/support/x_display.hpp"

namespace windowtest {
namespace {

using gametest::ContentDir;
using gametest::ResetGameStatics;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One pointer event of the script, at a pixel of the 540x960 window (rows from the top), due at
// the input phase of a frame.
struct PointerStep {
  enum Kind { Down, Move, Up } kind;
  int frame;
  int x, y;
};

// The pixel of the window over a world point of the fixture's camera (orthographic size 5, at the
// origin: 96 pixels a unit).
std::pair<int, int> PixelOver(float worldX, float worldY) {
  const float screenX = kWidth / 2.0f + worldX * kHeight / 10.0f;
  const float screenY = kHeight / 2.0f + worldY * kHeight / 10.0f;
  return {static_cast<int>(std::floor(screenX)), kHeight - 1 - static_cast<int>(std::floor(screenY))};
}

// The wall, from its zone to half a unit below its place (the drag lifts it by half a unit), once
// the parts have bounced in: down at frame 60, a move a frame for 24 frames, up at frame 85. The part
// counts as placed once it has snapped to its place, ten frames later; the run ends there.
std::vector<PointerStep> WallDrag() {
  auto [x0, y0] = PixelOver(-1.4f, -3.0f);
  auto [x1, y1] = PixelOver(0.0f, 0.5f);
  std::vector<PointerStep> steps{{PointerStep::Down, 60, x0, y0}};
  for (int i = 1; i <= 24; ++i) {
    steps.push_back({PointerStep::Move, 60 + i, static_cast<int>(std::lround(x0 + (x1 - x0) * i / 24.0)),
                     static_cast<int>(std::lround(y0 + (y1 - y0) * i / 24.0))});
  }
  steps.push_back({PointerStep::Up, 85, x1, y1});
  return steps;
}

constexpr int kHeldFrame = 72;  // the wall half way, under the finger
constexpr int kFrames = 95;

// The staged fixture to victory: each part from its tray to half a unit below its place, 24 frames
// of moving, then the finger trembles by a pixel at the target (a resting pointer sends no motion)
// until the part has caught up, and lifts at frame +40; the roof's parts after the stage change.
std::vector<PointerStep> StagedDrags() {
  struct Move {
    int frame;
    float fromX, fromY, toX, toY;
  };
  std::vector<PointerStep> steps;
  for (const Move& m : {Move{60, -1.6f, -3.0f, 0, 0.5f}, Move{102, 0.2f, -3.0f, -0.5f, 0.25f}, Move{144, 1.4f, -3.0f, 0.7f, 1.4f},
                        Move{254, -1.0f, -3.6f, 0, 1.35f}, Move{296, 1.2f, -3.8f, 0, 1.7f}}) {
    auto [x0, y0] = PixelOver(m.fromX, m.fromY);
    auto [x1, y1] = PixelOver(m.toX, m.toY);
    steps.push_back({PointerStep::Down, m.frame, x0, y0});
    for (int i = 1; i <= 24; ++i) {
      steps.push_back({PointerStep::Move, m.frame + i, static_cast<int>(std::lround(x0 + (x1 - x0) * i / 24.0)),
                       static_cast<int>(std::lround(y0 + (y1 - y0) * i / 24.0))});
    }
    for (int i = 25; i < 40; ++i) steps.push_back({PointerStep::Move, m.frame + i, x1 + (i % 2), y1});
    steps.push_back({PointerStep::Up, m.frame + 40, x1, y1});
  }
  return steps;
}
constexpr int kStagedHeldFrame = 318;  // the last part on its way
constexpr int kStagedFrames = 466;

class WindowPlay : public ::testing::Test {
 protected:
  void TearDown() override {
    world_.reset();
    ResetGameStatics();
  }

  // What a run plays: the fixture scene, its length, the frame whose picture is kept besides the
  // last, and what must hold at its end.
  std::string scene_ = "FixtureThreeParts";
  int frames_ = kFrames;
  int heldFrame_ = kHeldFrame;
  std::function<bool()> done_ = [this] { return WallPlaced(); };
  std::vector<std::shared_ptr<Quelvar::Core::CallEvent::CallEvent>> tracers_;
  std::vector<std::string> codes_;

  // A world on the fixture scene, made as the executable makes it; the level codes raised after the
  // boot (the fixture's launcher has built the call-event registry) are written down.
  void MakeWorld() {
    world_.reset();
    engine::Log::SetConsoleOutput(false);
    ResetGameStatics();
    engine::WorldOptions options;
    options.firstScene = scene_;
    world_ = std::make_unique<engine::World>(options);
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::SortingLayers::Of(*world_).LoadFile(ContentDir() + "/settings/sorting_layers.json");
    engine::InstallDataLayer(*world_, engine::DataLayerSettings{ContentDir() + "/resources"});
    world_->Boot();
    if (!world_->FindObjectOfType<Quelvar::Core::CallEvent::CallEventMaintenance>()) {
      world_->CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
    }
    tracers_.clear();
    codes_.clear();
    for (const char* code : {"PreCompleteLevel", "CompleteLevel"}) {
      auto tracer = std::make_shared<Quelvar::Core::CallEvent::CallEvent>();
      tracer->Init(code, Quelvar::Core::CallEvent::CallEvent::PlainAction([this, code] { codes_.push_back(code); }));
      tracers_.push_back(tracer);
    }
  }
  bool AllPlaced() {
    auto* picture = world_->FindObjectOfType<gametest::SlicedObject>();
    if (!picture || picture->ItemControllers()->empty()) return false;
    for (const gametest::ItemTriple& t : *picture->ItemControllers()) {
      if (!t.Model->IsCompleted.Value()) return false;
    }
    return true;
  }

  bool WallPlaced() {
    auto* picture = world_->FindObjectOfType<gametest::SlicedObject>();
    if (!picture) return false;
    for (const gametest::ItemTriple& t : *picture->ItemControllers()) {
      if (t.View->Name() == "wall") return t.Model->IsCompleted.Value();
    }
    return false;
  }

  // The headless host on the same script, given as screen points at the centres of the pixels;
  // the screen after the held frame and after the last one.
  std::pair<engine::RgbaImage, engine::RgbaImage> PlayHeadless(const std::vector<PointerStep>& steps) {
    MakeWorld();
    auto script = std::make_shared<engine::InputScript>();
    for (const PointerStep& s : steps) {
      engine::Vector2 at{s.x + 0.5f, kHeight - (s.y + 0.5f)};
      auto when = engine::InputWhen::Frame(s.frame);
      if (s.kind == PointerStep::Down) script->Down(when, at);
      if (s.kind == PointerStep::Move) script->Move(when, at);
      if (s.kind == PointerStep::Up) script->Up(when, at);
    }
    // A folder of this test's own: the other window tests run at the same time and write screenshots too.
    const std::filesystem::path dir = scratch_.Path();
    engine::HeadlessHostOptions options;
    options.frames = frames_;
    options.frameSeconds = 1.0f / 60;
    options.input = script;
    options.screenshots = {{heldFrame_, dir / "held.png"}};
    options.finalScreenshot = dir / "final.png";
    EXPECT_EQ(engine::HeadlessHost(options).Run(*world_), 0);
    EXPECT_TRUE(done_()) << "the headless run did not get there";
    std::string error;
    auto held = engine::PngCodec::ReadFile(dir / "held.png", &error);
    auto final = engine::PngCodec::ReadFile(dir / "final.png", &error);
    EXPECT_TRUE(held && final) << error;
    return {held ? *held : engine::RgbaImage{}, final ? *final : engine::RgbaImage{}};
  }

  // The window host on the same script, sent as real pointer events through the X server; each
  // frame runs once SDL has the frame's events queued. What the window shows after the held frame
  // and after the last one.
  std::pair<engine::RgbaImage, engine::RgbaImage> PlayInWindow(const std::vector<PointerStep>& steps) {
    MakeWorld();
    XDisplay x;
    if (!x.Connected()) return {};
    engine::WindowHostOptions options;
    options.frameSeconds = 1.0f / 60;
    engine::WindowHost host(options);
    if (!host.Open() || !host.Begin(*world_)) {
      ADD_FAILURE() << "the window did not open";
      return {};
    }
    SDL_Window* window = host.NativeWindow();
    const Window xWindow = XDisplay::WindowOf(window);
    std::pair<engine::RgbaImage, engine::RgbaImage> shown;
    std::size_t next = 0;
    for (int frame = 1; frame <= frames_; ++frame) {
      for (; next < steps.size() && steps[next].frame == frame; ++next) {
        const PointerStep& s = steps[next];
        x.MoveTo(xWindow, s.x, s.y);
        if (s.kind != PointerStep::Move) x.Button(s.kind == PointerStep::Down);
        auto arrived = [&](const SDL_Event& e) {
          switch (s.kind) {
            case PointerStep::Down:
              return e.type == SDL_MOUSEBUTTONDOWN && e.button.x == s.x && e.button.y == s.y;
            case PointerStep::Up:
              return e.type == SDL_MOUSEBUTTONUP && e.button.x == s.x && e.button.y == s.y;
            default:
              return e.type == SDL_MOUSEMOTION && e.motion.x == s.x && e.motion.y == s.y;
          }
        };
        if (!XDisplay::PumpUntil(
                window, [&] { return XDisplay::Queued(arrived); },
                "the pointer event of frame " + std::to_string(frame))) {
          return {};
        }
      }
      if (!host.Frame()) {
        ADD_FAILURE() << "the window host stopped at frame " << frame;
        return {};
      }
      if (frame == heldFrame_) shown.first = host.ReadBack();
    }
    shown.second = host.ReadBack();
    EXPECT_TRUE(done_()) << "the run through the window did not get there";
    EXPECT_EQ(host.End(), 0);
    return shown;
  }

  enginetest::TempDir scratch_;
  std::unique_ptr<engine::World> world_;
};

// Pixels that differ between two pictures of one size, with the first of them for the message.
::testing::AssertionResult SamePixels(const engine::RgbaImage& a, const engine::RgbaImage& b) {
  if (a.width != b.width || a.height != b.height) {
    return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
  }
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      if (!std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i])) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                       << ")";
}

TEST_F(WindowPlay, ARealMouseDragShowsTheFramesOfTheHeadlessRun) {
  const std::vector<PointerStep> steps = WallDrag();
  auto [headlessHeld, headlessFinal] = PlayHeadless(steps);
  ASSERT_FALSE(HasFailure());
  auto [windowHeld, windowFinal] = PlayInWindow(steps);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(headlessFinal.width, kWidth);
  ASSERT_EQ(headlessFinal.height, kHeight);
  // The part under the finger half way shows the pointer reached the game at the same screen
  // points; the placed part shows the whole drag went through.
  EXPECT_TRUE(SamePixels(windowHeld, headlessHeld)) << "at frame " << kHeldFrame;
  EXPECT_TRUE(SamePixels(windowFinal, headlessFinal)) << "after the last frame";
  EXPECT_FALSE(SamePixels(headlessHeld, headlessFinal)) << "the held frame shows the part lifted off its place";
}

// The staged fixture from the first touch to victory through the real pointer: both stages, every
// part placed, the level's codes in order, and the window's frames those of the headless run.
TEST_F(WindowPlay, TheStagedFixtureIsPlayedToVictoryInTheWindow) {
  scene_ = "FixtureStaged";
  frames_ = kStagedFrames;
  heldFrame_ = kStagedHeldFrame;
  done_ = [this] { return AllPlaced(); };
  const std::vector<PointerStep> steps = StagedDrags();
  auto [headlessHeld, headlessFinal] = PlayHeadless(steps);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> victory{"PreCompleteLevel", "CompleteLevel"};
  EXPECT_EQ(codes_, victory) << "headless";
  auto [windowHeld, windowFinal] = PlayInWindow(steps);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(codes_, victory) << "in the window";
  EXPECT_TRUE(SamePixels(windowHeld, headlessHeld)) << "at frame " << kStagedHeldFrame;
  EXPECT_TRUE(SamePixels(windowFinal, headlessFinal)) << "after the last frame";
}

}  // namespace
}  // namespace windowtest
