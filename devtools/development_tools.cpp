#include "devtools/development_tools.hpp"

#include "devtools/screenshot_maker/screen_shot_maker.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace devtools {

using Quelvar::ScreenshotMaker::ScreenShotMaker;

ScreenShotMaker* DevelopmentTools::InstallScreenShotMaker(engine::World& world, const std::string& folder,
                                                          const std::string& settings) {
  world.MakeCurrent();
  if (!engine::Application::IsDevelopmentBuild()) {
    engine::Log::Error("The screenshot maker is a tool of development builds; this build is not one, so none is made");
    return nullptr;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(settings);
  if (!prefab) {
    // The store has logged why a file that is there did not load (file, object and field).
    engine::Log::Error(settings + (engine::Resources::Exists(settings) ? ": the screenshot settings are broken"
                                                                       : ": no screenshot settings there") +
                       "; no screenshot maker is made");
    return nullptr;
  }
  if (prefab->GetComponent<ScreenShotMaker>() == nullptr) {
    engine::Log::Error(settings + ": (root): the screenshot settings have no ScreenShotMaker; no screenshot maker is made");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  auto* maker = copy->GetComponent<ScreenShotMaker>();
  maker->_ScreenShotPath = folder;
  return maker;
}

}  // namespace devtools
