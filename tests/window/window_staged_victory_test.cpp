// The staged fixture scene played to victory in a window: the window host runs its own loop over the
// whole level with the touches of an input script, from the first touch to "CompleteLevel", and the
// last frame the window shows is the committed end picture of the headless run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/host/window/window_host.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/png_codec.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "tests/puzzle/support/mode_test.hpp"

namespace windowtest {
namespace {

using Quelvar::Core::CallEvent::CallEvent;

// The end of the staged level as the headless run draws it, at 270x480.
const std::filesystem::path kEndReference =
    std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/puzzle/fixtures/staged_end_reference.png";
constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kTolerance = 2;  // per channel, as the headless comparison allows
constexpr int kFrames = 520;

class WindowStagedVictory : public gametest::VictoryTraceTest {};

// Channels of `shown` farther than the tolerance from the reference picture (read, never written:
// the reference belongs to the headless run).
::testing::AssertionResult MatchesReference(const engine::RgbaImage& shown) {
  std::string error;
  auto reference = engine::PngCodec::ReadFile(kEndReference, &error);
  if (!reference) return ::testing::AssertionFailure() << error;
  if (reference->width != shown.width || reference->height != shown.height) {
    return ::testing::AssertionFailure() << "the window shows " << shown.width << "x" << shown.height << ", the reference is "
                                         << reference->width << "x" << reference->height;
  }
  int off = 0, worst = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    const int d = std::abs(int(shown.pixels[i]) - int(reference->pixels[i]));
    worst = std::max(worst, d);
    off += d > kTolerance;
  }
  if (off == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << off << " channels off by more than " << kTolerance << "; worst difference " << worst;
}

TEST_F(WindowStagedVictory, TheStagedFixtureIsPlayedToVictoryInTheWindow) {
  // The game runs at the window's size from the level's start on (the host takes the screen's size
  // from its window), so the touches below land where the window's pixels show the parts.
  engine::ScreenState& screen = world.ScreenData();
  screen.width = kWidth;
  screen.height = kHeight;
  screen.safeArea = engine::Rect{0, 0, float(kWidth), float(kHeight)};
  Play("FixtureStaged", 0);
  Picture()->SequenceSystem()->SequenceIndex().OnValueChanged.Add(
      engine::Event<int>::Handler([this](int stage) { trace.push_back("stage " + std::to_string(stage)); }));

  // Each part from its tray place to half a unit below its place (the drag lifts it by half a unit):
  // 24 frames of moving, then the finger wiggles by a pixel at the target (a resting finger sends no
  // moves) until the part has caught up with it. Script frames count from the level's start.
  auto script = std::make_shared<engine::InputScript>();
  const int base = engine::Time::FrameCount();
  struct Move {
    int frame;
    engine::Vector3 from, to;
  };
  for (const Move& m : {Move{60, {-1.6f, -3.0f, 0}, {0, 0.5f, 0}}, Move{120, {0.2f, -3.0f, 0}, {-0.5f, 0.25f, 0}},
                        Move{180, {1.4f, -3.0f, 0}, {0.7f, 1.4f, 0}}, Move{290, {-1.0f, -3.6f, 0}, {0, 1.35f, 0}},
                        Move{350, {1.2f, -3.8f, 0}, {0, 1.7f, 0}}}) {
    script->Down(engine::InputWhen::Frame(base + m.frame), Screen(m.from));
    for (int i = 1; i <= 24; ++i) {
      script->Move(engine::InputWhen::Frame(base + m.frame + i), Screen(m.from + (m.to - m.from) * (i / 24.0f)));
    }
    for (int i = 25; i < 40; ++i) {
      script->Move(engine::InputWhen::Frame(base + m.frame + i), Screen(m.to) + engine::Vector2{i % 2 ? 1.0f : 0.0f, 0.0f});
    }
    script->Up(engine::InputWhen::Frame(base + m.frame + 40), Screen(m.to));
  }

  const enginetest::TempDir scratch;  // its own: other window tests run beside it
  const std::filesystem::path dir = scratch.Path();
  engine::WindowHostOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.frames = kFrames;
  options.frameSeconds = 1.0f / 60;
  options.input = script;
  engine::WindowHost host(options);
  ASSERT_TRUE(host.Open()) << "the window did not open";
  ASSERT_EQ(host.Run(world), 0);
  EXPECT_EQ(host.FramesRun(), kFrames);

  EXPECT_EQ(trace, (std::vector<std::string>{"StartLevel", "stage 1", "stage 2", "PreCompleteLevel", "analytics 1",
                                             "ticks 6", "CompleteLevel"}));
  EXPECT_EQ(CompletedLevels(), std::vector<std::string>{"Staged"});
  EXPECT_TRUE(MatchesReference(host.ReadBack())) << "the window's last frame";
  CallEvent::Execute("MoveNextLevel", "");
  EXPECT_EQ(launcher->CompletedModes(), 1);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace windowtest
