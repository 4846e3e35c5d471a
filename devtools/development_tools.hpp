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
};

}  // namespace devtools
