#pragma once
// The owner of the level cycle: it loads the active and the next level of the chosen collection,
// loads the mode scene "SlicedGame" once, offers the menu interstitial before each level and then
// starts the game mode found in that scene; when the mode reports its level complete it saves the
// advanced level number, activates the preloaded level and preloads the one after it. A scene
// component made from its template by the container (GameBootstrapInstaller); it lives as long as the
// game runs. Main thread.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"

namespace Data::Collection {
class LevelsCollection;
}
namespace Data::Level {
class Level;
}
namespace GameModes::Core {
class GameMode;
}
namespace Quelvar::Core::CallEvent {
class CallEvent;
}

namespace Game::Bootstrap {

class GameDataLoaderResources;
class GameSceneLoader;

class GameBootstrap : public engine::Component {
 public:
  // Raised at the end of each advance to a next level.
  static inline engine::Event<> OnLoadLevel;
  static constexpr const char* SLICED_GAME = "SlicedGame";

  GameBootstrap();
  ~GameBootstrap() override;

  // Starts the cycle with the collection to play; returns at its first wait and goes on by itself.
  void Init(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection);
  // The handler of the mode's GameModeComplete: advances to the next level. Ignored, with a warning,
  // while an advance is already under way (a double Next must not skip a level number).
  void LoadNextLevel();
  // Requests the mode scene for the active level, then starts the mode.
  engine::Task<void> LoadGameScene();
  // Offers the menu interstitial, then (at once, or once it has closed) starts the mode.
  void InitGameMode();
  // Activates the preloaded level and hands its sounds to the sound player.
  engine::Task<void> LoadLevelConfigs();

  // The mode scene for the active level: "SlicedGame" for a SlicedLevel, else the warning
  // "Unknown level" and "".
  std::string SwitchMode() const;

  const std::shared_ptr<::Data::Level::Level>& ActiveLevel() const { return _activeLevel; }
  void SetActiveLevel(std::shared_ptr<::Data::Level::Level> level) { _activeLevel = std::move(level); }
  // True from a GameModeComplete until the next level's mode has been started.
  bool Advancing() const { return _advancing; }

  GameSceneLoader& SceneLoader() { return *_gameSceneLoader; }
  GameDataLoaderResources& DataLoader() { return *_gameDataLoaderResources; }
  GameModes::Core::GameMode* CurrentGameMode() const { return _gameMode.Get(); }

  // The "PreCompleteLevel" vibration is registered once per run of the application; tests that start
  // a new run in the same process forget it here.
  static void ResetStatics();

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Task<void> Run(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection);
  engine::Task<void> Advance();
  void StartGameMode();
  void SaveLevelChoice();
  void FireLevelSound();
  void OnLoadedScene() {}
  void OnStartUnloadOldScene() {}
  void OnUnloadedOldScene() {}
  void OnResetScene() {}

  std::shared_ptr<GameSceneLoader> _gameSceneLoader;
  std::shared_ptr<GameDataLoaderResources> _gameDataLoaderResources;
  engine::Handle<GameModes::Core::GameMode> _gameMode;
  std::shared_ptr<::Data::Level::Level> _activeLevel;
  bool _advancing = false;
  bool _subscribed = false;

  static inline std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> _preCompleteLevelVibration;
};

}  // namespace Game::Bootstrap
