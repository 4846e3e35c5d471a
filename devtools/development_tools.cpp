/*
 * Builds the developer tools on request and hands them to their user. Both installs make the given
 * world current, refuse outside development builds, and check each thing they need before handing
 * anything over, logging an error on the way out. OfferDebugPanel only stores a callback, so the
 * panel's scene is loaded when a holder asks for it, not before.
 */
#include "devtools/development_tools.hpp"

#include "devtools/debug_panel/debug_panel.hpp"
#include "devtools/screenshot_maker/screen_shot_maker.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "framework/ui/debug_tools_holder.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace devtools {

using Quelvar::ScreenshotMaker::ScreenShotMaker;

ScreenShotMaker* DevelopmentTools::InstallScreenShotMaker(engine::World& world, const std::string& folder,
                                                          const std::string& settings) {
  // Comes first because the resource and instantiate calls below are given no world.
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
  // Checked on the prefab, before the copy is made, so a refusal leaves no stray object in the
  // scene.
  if (prefab->GetComponent<ScreenShotMaker>() == nullptr) {
    engine::Log::Error(settings + ": (root): the screenshot settings have no ScreenShotMaker; no screenshot maker is made");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  auto* maker = copy->GetComponent<ScreenShotMaker>();
  // Set on the copy, so the folder is not written into the loaded prefab.
  maker->_ScreenShotPath = folder;
  return maker;
}

bool DevelopmentTools::InstallDebugPanel(engine::World& world, Quelvar::Core::Ui::DebugToolsHolder& holder) {
  using Quelvar::Core::GameDebug::DebugPanel;
  world.MakeCurrent();
  if (!engine::Application::IsDevelopmentBuild()) {
    engine::Log::Error("The debug panel is a tool of development builds; this build is not one, so none is made");
    return false;
  }
  // A panel from an earlier install is found here and used again; without this search each request
  // would load the scene once more.
  DebugPanel* panel = world.FindObjectOfType<DebugPanel>(true);
  if (panel == nullptr) {
    if (world.Scenes().LoadScene(kDebugPanelScene, engine::LoadSceneMode::Additive) == nullptr) {
      engine::Log::Error(std::string("The debug panel's scene \"") + kDebugPanelScene + "\" cannot be loaded; no debug panel");
      return false;
    }
    panel = world.FindObjectOfType<DebugPanel>(true);
  }
  // A missing panel gives a null raycaster, so the check below covers both cases.
  engine::GraphicRaycaster* raycaster = panel ? panel->GetGameObject().GetComponentInChildren<engine::GraphicRaycaster>(true) : nullptr;
  if (panel == nullptr || raycaster == nullptr) {
    engine::Log::Error(std::string("The scene \"") + kDebugPanelScene + "\" holds no DebugPanel with a GraphicRaycaster; no debug panel");
    return false;
  }
  // Reached only with both parts found, which is why a failed install leaves the holder untouched.
  holder.SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase>(panel), engine::Handle<engine::GraphicRaycaster>(raycaster));
  return true;
}

void DevelopmentTools::OfferDebugPanel() {
  Quelvar::Core::Ui::DebugToolsHolder::SetInstaller([](Quelvar::Core::Ui::DebugToolsHolder& holder) {
    // The holder is a component of the fold-out's world (a plain holder has no world: the current one).
    engine::World* world = nullptr;
    // The holder type need not be a component, so the cast asks the actual object and gives null
    // for a plain holder.
    if (auto* component = dynamic_cast<engine::Component*>(&holder)) world = &component->GetWorld();
    if (world == nullptr) world = engine::World::TryCurrent();
    // With no world at all the request is dropped silently. The result is not passed on either;
    // the holder learns of success by being given its handles.
    if (world != nullptr) InstallDebugPanel(*world, holder);
  });
}

}  // namespace devtools
