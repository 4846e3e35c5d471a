// End to end: the staged fixture scene played by a finger's drags, from the first touch to victory,
// the end sequence run by the headless host as the executable runs it: "StartLevel", the stage change, "PreCompleteLevel",
// the analytics report and six ticks, "CompleteLevel", then "MoveNextLevel" completing the mode; the
// end is compared with a committed reference picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/host/headless_host.hpp"
#include "engine/render/render_texture.hpp"
#include "tests/puzzle/support/mode_test.hpp"
#include "tests/support/reference_image.hpp"

namespace gametest {
namespace {

using Quelvar::Core::CallEvent::CallEvent;

const std::filesystem::path kEndReference = std::filesystem::path(PUZZLE_SOURCE_DIR) / "tests/puzzle/fixtures/staged_end_reference.png";

class StagedPlay : public VictoryTraceTest {};

TEST_F(StagedPlay, TheStagedFixtureIsPlayedToVictoryByTouches) {
  Play("FixtureStaged", 0);
  Picture()->SequenceSystem()->SequenceIndex().OnValueChanged.Add(
      engine::Event<int>::Handler([this](int stage) { trace.push_back("stage " + std::to_string(stage)); }));

  // Each part dragged from its tray onto its place by a finger, at the times a player might: the
  // first a second after the level starts, the roof after the stage change has opened the roof's
  // parts. The headless host runs the end sequence.
  Step(60);
  Place("wall", 60);
  Place("door", 60);
  Place("chimney", 110);
  Place("roof", 60);
  Place("plank", 1);
  engine::HeadlessHostOptions host;
  host.frames = 130;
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
