#pragma once
// What a development build may install of the developer tools, each on an explicit request (a command
// line option, a screen that asks for its debug handles); nothing here runs by itself at start-up.
// Every install checks Application::IsDevelopmentBuild() and refuses, with an error, in other builds.

#include <string>

namespace engine {
class World;
}  // namespace engine

namespace Quelvar::ScreenshotMaker {
class ScreenShotMaker;
}  // namespace Quelvar::ScreenshotMaker

namespace Quelvar::Core::Ui {
class DebugToolsHolder;
}  // namespace Quelvar::Core::Ui

namespace devtools {

class DevelopmentTools {
 public:
  // The screenshot maker's settings in the resource store: the stores' portrait sizes.
  static constexpr const char* kScreenShotSettings = "Debug/ScreenShotSettings";

  // Makes the screenshot maker of the settings prefab in the world's active scene, writing to
  // `folder` (--store-screenshots DIR). nullptr, with an error naming the file (and the field, as the
  // store reads it), when the build is not a development build or the settings are missing, broken or
  // hold no ScreenShotMaker; the game runs on without one.
  static Quelvar::ScreenshotMaker::ScreenShotMaker* InstallScreenShotMaker(engine::World& world, const std::string& folder,
                                                                           const std::string& settings = kScreenShotSettings);

  // The debug panel's scene (a panel scene of its own, its visual root hidden until shown).
  static constexpr const char* kDebugPanelScene = "DebugPanel";

  // Loads the debug panel's scene additively, hidden, once per world (a second install hands over
  // the same panel), and hands the panel and its canvas's UI ray caster to `holder`. False, with an
  // error, outside development builds or when the scene cannot be made; the holder is left as it was.
  static bool InstallDebugPanel(engine::World& world, Quelvar::Core::Ui::DebugToolsHolder& holder);
  // Answers every holder that asks (DebugToolsHolder::RequestDebugTools) with InstallDebugPanel in
  // its world. Creates nothing by itself.
  static void OfferDebugPanel();
};

}  // namespace devtools
