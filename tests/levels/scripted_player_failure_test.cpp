// A level the scripted player cannot finish fails with the level and the part: a part that cannot
// be picked up (its collider off) and a part that never appears (a stage or condition that never
// opens), on the three-part fixture.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "tests/levels/support/scripted_player.hpp"
#include "tests/puzzle/support/mode_test.hpp"

namespace gametest {
namespace {

struct Sabotage {
  const char* name;
  const char* part;
  bool hide;  // else: its collider is switched off
  const char* expected;
};

class ScriptedPlayerFailure : public ModeTest, public ::testing::WithParamInterface<Sabotage> {};

TEST_P(ScriptedPlayerFailure, NamesTheLevelAndThePart) {
  const Sabotage& c = GetParam();
  Play("FixtureThreeParts");
  engine::GameObject& part = View(c.part).GetGameObject();
  if (c.hide) {
    part.SetActive(false);
  } else {
    part.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  }
  levelplay::ScriptedPlayer player(world, "ThreeParts");
  auto outcome = player.Play([this] { return Picture(); }, [this] { return Count("CompleteLevel") > 0; }, 60);
  ASSERT_FALSE(outcome.Ok());
  EXPECT_NE(outcome.failure.find(c.expected), std::string::npos) << outcome.failure;
  EXPECT_EQ(Count("PreCompleteLevel"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ScriptedPlayerFailure,
    ::testing::Values(Sabotage{"ColliderOff", "plankA", false, "level ThreeParts: part plankA cannot reach its home"},
                      Sabotage{"NeverShown", "plankB", true, "level ThreeParts: no part can be played for 60 frames (a stage or condition that never opens); not placed: plankB"}),
    [](const ::testing::TestParamInfo<Sabotage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
