// End to end: the staged fixture scene played in the headless host by scripted touches, from the first
// touch to victory, as the executable plays it: "StartLevel", the stage change, "PreCompleteLevel",
// the analytics report and six ticks, "CompleteLevel", then "MoveNextLevel" completing the mode; the
// end is compared with a committed reference picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/host/headless_host.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_texture.hpp"
#include "tests/puzzle/support/mode_test.hpp"
#include "engine/core/time.hpp"
#include "tests/support/reference_image.hpp"

namespace gametest {
namespace {

using Quelvar::Core::CallEvent::CallEvent;

const std::filesystem::path kEndReference = std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/puzzle/fixtures/staged_end_reference.png";

class StagedPlay : public ModeTest {
 public:
  void OnCode(const std::string& code) override {
    if (code == "PreCompleteLevel") device.ClearRecords();
    if (code == "CompleteLevel") {
      trace.push_back("analytics " + std::to_string(CompletedLevels().size()));
      trace.push_back("ticks " + std::to_string(device.Vibrations().size()));
    }
    ModeTest::OnCode(code);
  }
};

TEST_F(StagedPlay, TheStagedFixtureIsPlayedToVictoryByTouches) {
  Play("FixtureStaged", 0);
  Picture()->SequenceSystem()->SequenceIndex().OnValueChanged.Add(
      engine::Event<int>::Handler([this](int stage) { trace.push_back("stage " + std::to_string(stage)); }));

  // Each part from its tray place to half a unit below its place (the drag lifts it by half a unit).
  auto script = std::make_shared<engine::InputScript>();
  // Script frames count from the level's start (the kit's start-up stepped frames before it).
  const int base = engine::Time::FrameCount();
  struct Move {
    int frame;
    engine::Vector3 from, to;
  };
  for (const Move& m : {Move{60, {-1.6f, -3.0f, 0}, {0, 0.5f, 0}}, Move{120, {0.2f, -3.0f, 0}, {-0.5f, 0.25f, 0}},
                        Move{180, {1.4f, -3.0f, 0}, {0.7f, 1.4f, 0}}, Move{290, {-1.0f, -3.6f, 0}, {0, 1.35f, 0}},
                        Move{350, {1.2f, -3.8f, 0}, {0, 1.7f, 0}}}) {
    // 24 frames of moving, then the finger wiggles by a pixel at the target (a resting finger
    // sends no moves) until the part has caught up with it.
    script->Down(engine::InputWhen::Frame(base + m.frame), Screen(m.from));
    for (int i = 1; i <= 24; ++i) {
      script->Move(engine::InputWhen::Frame(base + m.frame + i), Screen(m.from + (m.to - m.from) * (i / 24.0f)));
    }
    for (int i = 25; i < 40; ++i) {
      script->Move(engine::InputWhen::Frame(base + m.frame + i), Screen(m.to) + engine::Vector2{i % 2 ? 1.0f : 0.0f, 0.0f});
    }
    script->Up(engine::InputWhen::Frame(base + m.frame + 40), Screen(m.to));
  }
  engine::HeadlessHostOptions host;
  host.frames = 520;
  host.input = script;
  ASSERT_EQ(engine::HeadlessHost(host).Run(world), 0);

  EXPECT_EQ(trace, (std::vector<std::string>{"StartLevel", "stage 1", "stage 2", "PreCompleteLevel", "analytics 1", "ticks 6",
                                             "CompleteLevel"}));
  EXPECT_EQ(CompletedLevels(), std::vector<std::string>{"Staged"});
  CallEvent::Execute("MoveNextLevel", "");
  EXPECT_EQ(launcher->CompletedModes(), 1);

  auto target = std::make_shared<engine::RenderTexture>(270, 480);
  camera->SetTargetTexture(target);
  camera->Render();
  testsupport::ExpectMatchesReference(target->ReadPixels(), kEndReference.string());
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace gametest
