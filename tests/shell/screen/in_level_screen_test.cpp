// The in-level screen "MenuSliced" over a playing fixture level: what shows when, and what each tap
// on its buttons does, every tap a finger's through the UI's event system.

#include <gtest/gtest.h>

#include "tests/shell/screen/screen_test.hpp"

namespace screentest {
namespace {

class InLevelScreen : public ScreenTest {};

TEST_F(InLevelScreen, ShowsOverTheLevelLabelledFromOne) {
  PlayLevel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(manager->PanelName(), std::optional<std::string>("MenuSliced"));
  EXPECT_EQ(LevelLabel(), "Level 1");
  EXPECT_EQ(log.Errors(), 0) << Problems();
}

}  // namespace
}  // namespace screentest
