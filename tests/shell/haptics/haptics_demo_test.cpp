// The haptics demo scene as shipped: each of its seven buttons, tapped with a finger through the UI's
// event system, plays its kind of feedback on the simulated Android vibrator; its two labels show.

#include <gtest/gtest.h>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/framework_types.hpp"
#include "native/android/android_device.hpp"
#include "shell/haptics/android_vibration.hpp"
#include "shell/haptics/ui_controller.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/shell_types.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"

namespace {

TEST(HapticsDemoScene, EachButtonPlaysItsFeedback) {
  // The haptics state is static and outlives a test, so it is cleared before the device and scene
  // exist and again at the end; otherwise a switch left on or off elsewhere could decide what
  // plays here.
  Quivra::AndroidVibration::Reset();
  Quivra::VibroManager::Reset();
  engine::ScopedLogCapture log;
  // The level has to be at least 26 for the amplitudes below: the legacy calls of level 25 carry
  // none and use other durations.
  native::AndroidDevice device({.apiLevel = 30});
  enginetest::UiTouchScene scene;
  engine::RegisterEngineTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  RegisterShellTypes();
  engine::InstallDataLayer(scene.world,
                           engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
  ASSERT_NE(scene.world.Scenes().LoadScene("HapticsDemo", engine::LoadSceneMode::Additive), nullptr);
  scene.Frames(2);
  auto* ui = scene.world.FindObjectOfType<UIController>();
  ASSERT_TRUE(ui);
  ASSERT_TRUE(ui->fieldPluginVersion && ui->fieldSupportInfo);
  EXPECT_FALSE(ui->fieldPluginVersion->GetText().empty());
  EXPECT_TRUE(Quivra::VibroManager::IsActive()) << "the demo switches haptics on";

  struct Case {
    const char* name;
    engine::Handle<engine::Button> button;
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
  };
  devtools::DragDriver driver(scene.world);
  // Timings and amplitudes pair up by position: success is 60 at amplitude 10, then 255 at
  // amplitude 40.
  for (const Case& c : {Case{"selection", ui->btnSelectionFeedback, {1}, {1}},
                        Case{"light impact", ui->btnLightImpactFeedback, {20}, {30}},
                        Case{"medium impact", ui->btnMediumImpactFeedback, {50}, {45}},
                        Case{"heavy impact", ui->btnHeavyImpactFeedback, {80}, {60}},
                        Case{"success", ui->btnSuccessNotificationFeedback, {60, 255}, {10, 40}},
                        Case{"warning", ui->btnWarningNotificationFeedback, {130}, {50}},
                        Case{"error", ui->btnErrorNotificationFeedback, {60, 130, 60}, {10, 150, 60}}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.button);
    // Clearing before each tap makes the count of one below belong to this button alone.
    device.ClearRecords();
    // The tap aims at the middle of the button's screen rectangle: with x 100 and width 40 it
    // lands at 120.
    const engine::Rect r = c.button->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(driver.Tap({r.x + r.width / 2, r.y + r.height / 2}).Ok());
    auto got = device.Vibrations();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].timings, c.timings);
    EXPECT_EQ(got[0].amplitudes, c.amplitudes);
  }
  // A failing Java call is swallowed and leaves only a logged error, so the count is checked as
  // well as the vibrations.
  EXPECT_EQ(log.Errors(), 0);
  Quivra::AndroidVibration::Reset();
  Quivra::VibroManager::Reset();
}

}  // namespace
