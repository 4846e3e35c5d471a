// The shipped collection through the level cycle, as the game plays it: the game starts from
// "PreLoader" (the remote IndexLevelCollection 0 names "Levels/Collections/Main"); the scripted
// player finishes each level, closes the rate-us dialog with its cross when it comes (once, at the
// mode's rate-us level), and taps Next. The twelve come in the collection's order, each started and completed in the kit's analytics with its number, and
// the thirteenth is chosen by the collection's repeat rule among the twelve.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ui/rect_transform.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "tests/levels/support/scripted_player.hpp"
#include "tests/shell/support/cycle_fixture.hpp"

namespace {

using Game::Data::Player;

std::vector<std::string> CollectionAddresses() {
  std::ifstream in(std::string(PUZZLE_SOURCE_DIR) + "/content/resources/Levels/Collections/Main.asset");
  const auto asset = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> addresses;
  if (asset.is_discarded()) return addresses;
  for (const auto& level : asset["fields"]["_levels"]) addresses.push_back(level.value("address", ""));
  return addresses;
}
std::string NameOf(const std::string& address) { return address.substr(address.rfind('/') + 1); }

class LevelsCycle : public shelltest::CycleFixture {
 protected:
  // The game itself: its first scene "PreLoader", the project context's collections.
  LevelsCycle() {
    firstScene_ = Preloader::kFirstScene;
    Restart();
  }
  // The player's tap on the in-level screen's Next button (shown once the picture is complete).
  void TapNext() {
    auto* menu = World().FindObjectOfType<Game::Ui::MenuSlicedPanel>();
    ASSERT_NE(menu, nullptr);
    engine::Transform* next = menu->GetGameObject().GetTransform().Find("Root/Next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetGameObject().ActiveInHierarchy()) << "the Next button is not shown";
    const engine::Rect r = next->GetComponent<engine::RectTransform>()->ScreenRect();
    devtools::DragDriver driver(World());
    devtools::DragResult tap = driver.Tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(tap.Ok()) << tap.failure;
  }
  // The rate-us dialog comes over the level from the mode's rate-us level on, until the player has
  // answered it; the player closes it with its cross.
  void CloseRateUsIfShown() {
    engine::GameObject* dialog = World().Find("RateUs");
    engine::Transform* cross = dialog ? dialog->GetTransform().Find("Dummy/Window/Cross") : nullptr;
    if (!cross || !cross->GetGameObject().ActiveInHierarchy()) return;
    Seconds(2.1f);  // the show clip ends and the cross fades in, taking taps only then
    const engine::Rect r = cross->GetComponent<engine::RectTransform>()->ScreenRect();
    devtools::DragDriver driver(World());
    devtools::DragResult tap = driver.Tap({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(tap.Ok()) << tap.failure;
    Seconds(1.0f);  // the dialog hides
    ASSERT_TRUE(Player::RateUs()) << "the rate-us dialog did not take the cross";
    ASSERT_TRUE(GameModes::Touch::TouchController::IsTouch) << "the parts are still locked after the dialog";
    ++rateUsClosed;
  }
  int rateUsClosed = 0;
  // The level's number in the analytics lines of a call, in order.
  std::vector<std::string> Tags(const std::string& call) const {
    std::vector<std::string> tags;
    for (const auto& line : Analytics(call)) tags.push_back(line["tag"].get<std::string>() + "#" + std::to_string(line["level"].get<int>()));
    return tags;
  }
};

TEST_F(LevelsCycle, PlaysTheTwelveInOrderThenByTheRepeatRule) {
  const std::vector<std::string> addresses = CollectionAddresses();
  ASSERT_EQ(addresses.size(), 12u);
  ASSERT_NO_FATAL_FAILURE(StartCycle());
  ASSERT_NE(Data()._levelsCollection, nullptr);
  EXPECT_EQ(Data()._levelsCollection->AssetPath(), "Levels/Collections/Main");

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::string name = NameOf(addresses[i]);
    SCOPED_TRACE(name);
    ASSERT_EQ(AddressOf(bootstrap->ActiveLevel()), addresses[i]);
    Step(60);  // the parts come in
    ASSERT_NO_FATAL_FAILURE(CloseRateUsIfShown());
    levelplay::ScriptedPlayer player(World(), name);
    auto outcome = player.Play([this] { return Picture(); }, [this] { return Picture() && Picture()->IsWon(); });
    ASSERT_TRUE(outcome.Ok()) << outcome.failure;
    Seconds(1.5f);  // the end road: pulse, then the clips or the bob
    expected.push_back(name + "#" + std::to_string(i + 1));
    EXPECT_EQ(Tags("trackLevelCompleted"), expected);
    ASSERT_NO_FATAL_FAILURE(TapNext());
    Seconds(0.5f);  // the button hides, then the next level comes
    EXPECT_EQ(Player::Level(), static_cast<int>(i) + 1);
  }
  EXPECT_EQ(Tags("trackLevelStarted").size(), 13u);
  // Every level was handed out as new: the thirteenth is a repeat drawn by the rule.
  const std::string thirteenth = AddressOf(bootstrap->ActiveLevel());
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), thirteenth), addresses.end()) << thirteenth;
  EXPECT_EQ(Tags("trackLevelStarted").back(), NameOf(thirteenth) + "#13");
  EXPECT_EQ(rateUsClosed, 1) << "the rate-us dialog comes once and is closed";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
