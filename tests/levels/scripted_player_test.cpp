// Every level of the shipped collection played to victory by the scripted player, each through its
// own level scene (the mode scene "SlicedGame" with the test launcher standing in for start-up and
// the level cycle): the parts dragged from the tray to their homes by touches, stage after stage.
// Each level must raise its level events in order, report its completion to the kit's analytics,
// and end on the finished picture of its committed reference (tolerance: 2 per channel). A line per
// level gives its frame count and its worst frame (the game's work, not composited: the figure is
// for reading only; the benchmarks time the composited autoplay in the release build).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/render/render_texture.hpp"
#include "tests/levels/support/frame_clock.hpp"
#include "tests/levels/support/scripted_player.hpp"
#include "tests/puzzle/support/mode_test.hpp"
#include "tests/support/reference_image.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/shell_types.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"

namespace gametest {
namespace {

const std::string kCollection = "Levels/Collections/Main";

// The levels of the shipped collection, in playing order, by name ("Levels/Sliced/<name>").
std::vector<std::string> CollectionLevels() {
  std::ifstream in(ContentDir() + "/resources/" + kCollection + ".asset");
  const auto asset = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  if (asset.is_discarded()) return names;
  for (const auto& level : asset["fields"]["_levels"]) {
    const std::string address = level.value("address", "");
    names.push_back(address.substr(address.rfind('/') + 1));
  }
  return names;
}

class ScriptedPlayerTest : public ModeTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ScriptedPlayerTest, PlaysTheLevelToVictory) {
  const std::string level = GetParam();
  levelplay::FrameClock clock(world);
  Play("Level" + level, 1);
  ASSERT_EQ(trace, std::vector<std::string>{"StartLevel"});

  levelplay::ScriptedPlayer player(world, level);
  auto outcome = player.Play([this] { return Picture(); }, [this] { return Count("CompleteLevel") > 0; });
  ASSERT_TRUE(outcome.Ok()) << outcome.failure << " (level codes so far: " << testing::PrintToString(trace) << ")";
  EXPECT_EQ(outcome.order.size(), Picture() ? Picture()->ItemControllers()->size() : 0u) << "every part placed once";
  std::cout << level << ": " << outcome.frames << " frames, worst frame " << clock.Worst() << " ms" << std::endl;

  EXPECT_EQ(trace, (std::vector<std::string>{"StartLevel", "PreCompleteLevel", "CompleteLevel"}));
  EXPECT_EQ(CompletedLevels(), std::vector<std::string>{level});

  // The finished picture once the end view has settled into its idle loop.
  Step(120);
  auto target = std::make_shared<engine::RenderTexture>(270, 480);
  camera->SetTargetTexture(target);
  camera->Render();
  testsupport::ExpectMatchesReference(target->ReadPixels(), std::string(PUZZLE_SOURCE_DIR) + "/tests/levels/references/" + level + ".png");

  Quelvar::Core::CallEvent::CallEvent::Execute("MoveNextLevel", "");
  EXPECT_EQ(launcher->CompletedModes(), 1);
  EXPECT_EQ(log.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScriptedPlayerTest, ::testing::ValuesIn(CollectionLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The collection the levels come from loads as the game's type, in the manifest's order, with its rule.
TEST(ShippedCollection, LoadsWithItsLevelsAndRepeatRule) {
  engine::World world;
  engine::RegisterEngineTypes();
  RegisterPuzzleTypes();
  RegisterShellTypes();
  engine::ResourceStore::Current().SetContentRoot(ContentDir() + "/resources");
  auto collection = engine::Resources::Load<Data::Collection::LevelsCollection>(kCollection);
  ASSERT_TRUE(collection);
  ASSERT_EQ(collection->Count(), static_cast<int>(CollectionLevels().size()));
  EXPECT_GE(collection->Count(), 1);
  for (int i = 0; i < collection->Count(); ++i) {
    EXPECT_TRUE(engine::Resources::Exists(collection->Levels()[i].Address())) << collection->Levels()[i].Address();
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<Data::RulesCollection::RuleQueueRepeatLevel>(collection->RuleCollection()));
}

}  // namespace
}  // namespace gametest
