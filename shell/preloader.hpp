#pragma once
// Start-up: the component of the first scene "PreLoader", kept across scene changes. It shows the
// loading panel, waits for the publisher kit, initialises the project in one frame (version check,
// call-event registry, level cycle, sound, haptics, engine and log settings), loads "Main" beside it
// and unloads the scene it came in ("PreLoader"). A progress value runs 0..1 through one band per
// phase and is broadcast through ChangeProgress. The panel manager and the level-cycle owner it
// publishes are how screens and commands reach them.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/inject/injectable.hpp"
#include "shell/screen/game_ui_manager.hpp"

namespace Game::Bootstrap {
class GameBootstrap;
}
namespace Data {
class GameCollections;
}
namespace Quelvar::Core::CallEvent {
class CallEventMaintenance;
}
namespace engine {
class Scene;
enum class LoadSceneMode;
}  // namespace engine

class Preloader : public engine::Component, public engine::Injectable {
 public:
  enum class LoadingState { None = 0, Game = 1, YorvoKit = 2, Scene = 3 };

  static constexpr const char* kFirstScene = "PreLoader";
  static constexpr const char* kMainScene = "Main";
  static constexpr const char* kLoadingPanel = "LoadingScreen";
  // The single-precision band limits of the progress.
  static constexpr float kKitBandEnd = 0.33f;
  static constexpr float kProjectBandEnd = 0.66f;
  static constexpr float kKitWaitSeconds = 0.25f;

  // Raised when the kit is initialised, before the project is.
  static inline engine::Event<> OnStartInitializationGame;
  // Raised when the project is initialised, before "Main" loads.
  static inline engine::Event<> OnStartLoadGame;
  // Raised after "PreLoader" has been asked to unload.
  static inline engine::Event<> OnLoadGame;
  // The loading progress, 0..1.
  static inline engine::Event<float> ChangeProgress;
  static inline std::shared_ptr<::GameUIManager> GameUIManager;
  static inline engine::Handle<Game::Bootstrap::GameBootstrap> GameBootstrap;

  // Start-up hook before the splash screen: vertical sync off, 60 frames a second.
  static void Init();
  // Nothing; nothing calls it.
  static void InitCommands() {}
  // The statics as at process start (tests).
  static void ResetStatics();

  // Maps a phase's progress into the whole by the current state and raises ChangeProgress.
  void SetProgress(float progress);
  // The value SetProgress sends for `progress` in `state` (an unknown state: 1, after its log line).
  static float MapProgress(LoadingState state, float progress);
  // When the application's version differs from the saved one: the warning and the record's update.
  static void CheckVersions();

  LoadingState State() const { return _loadingState; }

  void Inject(engine::DiContainer& container) override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<::Data::GameCollections> _gameCollections;
  std::shared_ptr<::GameUIManager> _gameUIManager;
  engine::Handle<Game::Bootstrap::GameBootstrap> _gameBootstrap;
  engine::Handle<Quelvar::Core::CallEvent::CallEventMaintenance> _callEventMaintenance;
  LoadingState _loadingState = LoadingState::None;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine Run();
  engine::Routine InitYorvoKit();
  // The project phase, in one go; an exception leaves it (and start-up) at the failing step.
  void InitProject();
  engine::Routine LoadMainSceneCoroutine();
  void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  bool _sceneHandlerSubscribed = false;
  // The scene this component came in ("PreLoader" in the game; a fixture scene that carries the
  // start-up runs it the same way), unloaded once "Main" has loaded.
  std::string _firstScene = kFirstScene;
};
