/*
 * Ties the names used in data files to the C++ types and methods behind them. One function does it
 * all, and it has to run before data that uses these names is loaded. The strings are the contract
 * with that data: renaming a class is harmless while its string stays, but changing a string
 * breaks the files that use it.
 */
#include "devtools/devtools_types.hpp"

#include "devtools/debug_panel/debug_panel.hpp"
#include "devtools/game_debug/cmd_commander.hpp"
#include "devtools/game_debug/cmd_config.hpp"
#include "devtools/game_debug/cmd_informer.hpp"
#include "devtools/screenshot_maker/safe_area_applier.hpp"
#include "devtools/screenshot_maker/screen_shot_maker.hpp"
#include "devtools/test_helpers/test_controller.hpp"
#include "devtools/test_helpers/test_drag_object.hpp"
#include "engine/assets/type_registry.hpp"

namespace Quelvar::Core::GameDebug {

void RegisterDevtoolsTypes() {
  using engine::TypeRegistry;
  // CmdConfig is a data asset, so it is registered apart from the components, which sit on game
  // objects.
  TypeRegistry::RegisterDataAsset<CmdConfig>("CmdConfig");
  TypeRegistry::RegisterComponent<CmdInformer>("CmdInformer");
  TypeRegistry::RegisterComponent<CmdCommander>("CmdCommander");
  TypeRegistry::RegisterComponent<Quelvar::ScreenshotMaker::ScreenShotMaker>("ScreenShotMaker");
  // The panel's buttons are wired to its four operations in its scene.
  TypeRegistry::RegisterComponent<DebugPanel>("DebugPanel");
  // Methods are registered one by one, so a new button operation needs its own line here.
  TypeRegistry::RegisterMethod<DebugPanel>("NextLevel", &DebugPanel::NextLevel);
  TypeRegistry::RegisterMethod<DebugPanel>("PrevLevel", &DebugPanel::PrevLevel);
  TypeRegistry::RegisterMethod<DebugPanel>("CompleteLevel", &DebugPanel::CompleteLevel);
  TypeRegistry::RegisterMethod<DebugPanel>("SetLevel", &DebugPanel::SetLevel);
  TypeRegistry::RegisterComponent<GameModes::Test::TestDragObject>("TestDragObject");
  TypeRegistry::RegisterComponent<GameModes::Test::TestController>("TestController");
  TypeRegistry::RegisterComponent<Quelvar::ScreenshotMaker::SafeAreaApplier>("SafeAreaApplier");
}

}  // namespace Quelvar::Core::GameDebug
