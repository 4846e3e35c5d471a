/*
 * Brings up the puzzle mode from a single component: the call-event registry first, then the mode
 * scene, then the panel manager, and last the level. All of it runs once in Awake, each step
 * relying on the ones before it. A missing mode object or level asset is logged and ends the run
 * there.
 */
#include "puzzle/dev/sliced_mode_test_launcher.hpp"

#include "engine/assets/resources.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "puzzle/mode/sliced_mode_bootstrap.hpp"
#include "shell/data/sliced_level.hpp"
#include "shell/preloader.hpp"

namespace GameModes::Test {

void SlicedModeTestLauncher::VisitFields(engine::FieldVisitor& v) { v.Field("_levelPath", _levelPath); }

void SlicedModeTestLauncher::Awake() {
  engine::World& world = GetWorld();
  // The registry has to stand before the mode scene loads, since the level controller in that
  // scene sets up its call events in its own Awake.
  if (!world.FindObjectOfType<Quelvar::Core::CallEvent::CallEventMaintenance>()) {
    auto* registry = world.CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>();
    registry->MainConstruct();
  }
  engine::Scene* scene = world.Scenes().GetSceneByName(kModeScene);
  if (!scene) scene = world.Scenes().LoadScene(kModeScene, engine::LoadSceneMode::Additive);
  if (scene) {
    // Only root objects are looked at and the first match wins; a bootstrap on a child object is
    // not found.
    for (engine::GameObject* root : scene->RootObjects()) {
      if (auto* mode = root->GetComponent<Sliced::Core::SlicedModeBootstrap>()) {
        _bootstrap = engine::Handle<Sliced::Core::SlicedModeBootstrap>(mode);
        break;
      }
    }
  }
  auto* mode = _bootstrap.Get();
  if (!mode) {
    engine::Log::Warning("Not found game mode object");
    return;
  }
  // The manager an installer published, else one of its own (a fixture scene played alone).
  _gameUIManager = Preloader::GameUIManager;
  if (!_gameUIManager) {
    _gameUIManager = std::make_shared<::GameUIManager>(world);
    // Published so that whatever reads Preloader later shares this manager and does not meet an
    // empty one.
    Preloader::GameUIManager = _gameUIManager;
  }
  mode->SetGameUIManager(_gameUIManager);
  engine::Handle<SlicedModeTestLauncher> self(this);
  // Subscribed before Init so that no completion is missed; the handle turns a late call into
  // nothing once the launcher is gone.
  mode->GameModeComplete.Add(engine::Event<>::Handler([self] {
    if (auto* launcher = self.Get()) ++launcher->_completedModes;
  }).BoundTo(this));
  auto level = engine::Resources::Load<Data::Level::SlicedLevel>(_levelPath);
  if (!level) {
    engine::Log::Error("No level asset at " + _levelPath);
    return;
  }
  level->assetName = _levelPath;
  mode->Init(level);
}

}  // namespace GameModes::Test
