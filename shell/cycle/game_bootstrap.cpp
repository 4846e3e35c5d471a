/*
 * Plays levels one after another as a loop of coroutines. Init leads through Run to the first
 * level; after that each GameModeComplete enters LoadNextLevel, and Advance raises the level
 * number, swaps the level in and goes through LoadGameScene, InitGameMode and StartGameMode, where
 * the handler is attached again. _activeLevel carries the level between these steps, and
 * _advancing turns a second completion away meanwhile. The component can be destroyed during a
 * wait, so the coroutines check a handle to themselves before touching members again.
 */
#include "shell/cycle/game_bootstrap.hpp"

#include <exception>

#include "engine/core/args.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/call_event/call_event.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"
#include "shell/cycle/game_data_loader_resources.hpp"
#include "shell/cycle/game_scene_loader.hpp"
#include "shell/data/level.hpp"
#include "shell/data/sliced_level.hpp"
#include "shell/game_mode.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/records/player.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Bootstrap {

using Quelvar::Core::CallEvent::CallEvent;

// The data loader must belong to a shared_ptr from the start: its coroutines call
// shared_from_this, which throws on an object that no shared_ptr owns.
GameBootstrap::GameBootstrap()
    : _gameSceneLoader(std::make_shared<GameSceneLoader>()),
      _gameDataLoaderResources(std::make_shared<GameDataLoaderResources>()) {}

GameBootstrap::~GameBootstrap() = default;

// Assigning a fresh event drops the listeners left from the earlier run.
void GameBootstrap::ResetStatics() {
  _preCompleteLevelVibration.reset();
  OnLoadLevel = engine::Event<>();
}

void GameBootstrap::OnEnable() {
  // Enabling can happen more than once; the flag keeps each handler added once, to match the
  // single Remove in OnDestroy.
  if (_subscribed) return;
  _subscribed = true;
  _gameSceneLoader->OnLoadedScene.Add(this, &GameBootstrap::OnLoadedScene);
  _gameSceneLoader->OnStartUnloadOldScene.Add(this, &GameBootstrap::OnStartUnloadOldScene);
  _gameSceneLoader->OnUnloadedOldScene.Add(this, &GameBootstrap::OnUnloadedOldScene);
  _gameSceneLoader->OnResetScene.Add(this, &GameBootstrap::OnResetScene);
}

// A coroutine still waiting in LoadScene holds the scene loader too, so the loader can outlive
// this component; handlers left on it would point at a destroyed object.
void GameBootstrap::OnDestroy() {
  _gameSceneLoader->OnLoadedScene.Remove(this, &GameBootstrap::OnLoadedScene);
  _gameSceneLoader->OnStartUnloadOldScene.Remove(this, &GameBootstrap::OnStartUnloadOldScene);
  _gameSceneLoader->OnUnloadedOldScene.Remove(this, &GameBootstrap::OnUnloadedOldScene);
  _gameSceneLoader->OnResetScene.Remove(this, &GameBootstrap::OnResetScene);
  if (GameModes::Core::GameMode* mode = _gameMode.Get()) mode->GameModeComplete.Remove(this, &GameBootstrap::LoadNextLevel);
  _gameMode = {};
}

void GameBootstrap::Init(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection) {
  // The command is static and its action captures nothing, so it does not depend on this
  // component; a second Init finds it registered and only starts Run again.
  if (!_preCompleteLevelVibration) {
    _preCompleteLevelVibration = std::make_shared<CallEvent>();
    _preCompleteLevelVibration->Init(TypeCallEventCommands::PreCompleteLevel,
                                     CallEvent::PlainAction([] { Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Medium); }));
  }
  Run(std::move(levelsCollection)).Forget();
}

engine::Task<void> GameBootstrap::Run(std::shared_ptr<::Data::Collection::LevelsCollection> levelsCollection) {
  engine::Handle<GameBootstrap> self(this);
  if (!levelsCollection) {
    engine::Log::Error("GameBootstrap: no level collection to play; the game has no level");
    co_return;
  }
  levelsCollection->Init();
  std::shared_ptr<GameDataLoaderResources> loader = _gameDataLoaderResources;
  // The loader's Init tries the next level as well, so the first level starts only after both
  // loads have ended.
  co_await loader->Init(levelsCollection, Game::Data::Player::Level());
  if (!self.Get() || !loader->ActiveLevel()) co_return;
  _activeLevel = loader->ActiveLevel();
  FireLevelSound();
  co_await LoadGameScene();
}

void GameBootstrap::FireLevelSound() {
  // With no active level the command is still sent, carrying a null config.
  std::shared_ptr<::Data::Sound::LevelSoundConfig> config = _activeLevel ? _activeLevel->LevelSoundConfig() : nullptr;
  CallEvent::Execute(TypeCallEventCommands::SetLevelSound, "", engine::Args::Of(config));
}

std::string GameBootstrap::SwitchMode() const {
  // The cast tests the run-time type; a null level fails it too and ends in the warning.
  if (std::dynamic_pointer_cast<::Data::Level::SlicedLevel>(_activeLevel)) return SLICED_GAME;
  engine::Log::Warning("Unknown level");
  return "";
}

engine::Task<void> GameBootstrap::LoadGameScene() {
  engine::Handle<GameBootstrap> self(this);
  const std::string scene = SwitchMode();
  if (scene.empty()) {
    // No mode can play this level: it is not started.
    _advancing = false;
    co_return;
  }
  // The local copy keeps the loader alive through the wait even if this component is destroyed.
  std::shared_ptr<GameSceneLoader> loader = _gameSceneLoader;
  co_await loader->LoadScene(scene);
  if (!self.Get()) co_return;
  InitGameMode();
}

void GameBootstrap::InitGameMode() {
  engine::Handle<GameBootstrap> self(this);
  // This may be called much later, when the interstitial closes, so it holds a handle and does
  // nothing once the component is gone.
  auto start = [self] {
    if (GameBootstrap* bootstrap = self.Get()) bootstrap->StartGameMode();
  };
  // False means no interstitial took the callback, so it is called here; calling it in both cases
  // would start the mode twice.
  if (!Game::Ads::YorvoKitAdsManager::LaunchInterstitialMenu(start)) start();
}

void GameBootstrap::StartGameMode() {
  // The mode scene stays loaded, so the same mode can be found again; without this Remove one
  // completion would reach LoadNextLevel twice.
  if (GameModes::Core::GameMode* previous = _gameMode.Get()) previous->GameModeComplete.Remove(this, &GameBootstrap::LoadNextLevel);
  _gameMode = {};
  _advancing = false;
  if (engine::Scene* scene = _gameSceneLoader->Scene()) {
    // Only root objects are searched, and the first one carrying a GameMode is taken.
    for (engine::GameObject* root : scene->RootObjects()) {
      if (auto* mode = root->GetComponent<GameModes::Core::GameMode>()) {
        _gameMode = engine::Handle<GameModes::Core::GameMode>(mode);
        break;
      }
    }
  }
  GameModes::Core::GameMode* mode = _gameMode.Get();
  if (!mode) {
    engine::Log::Warning("Not found game mode object");
    return;
  }
  Game::Analytics::GameAnalytics::AnalyticsStartLevel(_activeLevel->AssetName());
  // Attached before the mode's Init, so a completion raised inside it is heard, and accepted,
  // since _advancing is already false.
  mode->GameModeComplete.Add(this, &GameBootstrap::LoadNextLevel);
  mode->Init(_activeLevel);
}

void GameBootstrap::LoadNextLevel() {
  if (_advancing) {
    engine::Log::Warning("GameBootstrap: the level is already being advanced; this completion is ignored");
    return;
  }
  _advancing = true;
  Advance().Forget();
}

engine::Task<void> GameBootstrap::Advance() {
  engine::Handle<GameBootstrap> self(this);
  // The number rises first because LoadLevelConfigs reads it: with a new number of 5, the
  // preloaded level becomes active and the preload for 6 begins.
  Game::Data::Player::IncrementLevel();
  co_await LoadLevelConfigs();
  if (!self.Get()) co_return;
  co_await LoadGameScene();
  if (!self.Get()) co_return;
  // Can be raised before the mode has started, for instance while the menu interstitial is still
  // open.
  OnLoadLevel();
}

engine::Task<void> GameBootstrap::LoadLevelConfigs() {
  engine::Handle<GameBootstrap> self(this);
  std::shared_ptr<GameDataLoaderResources> loader = _gameDataLoaderResources;
  std::shared_ptr<::Data::Level::Level> level = co_await loader->LoadLevel(Game::Data::Player::Level());
  if (!self.Get()) co_return;
  _activeLevel = std::move(level);
  FireLevelSound();
}

void GameBootstrap::SaveLevelChoice() {
  _gameDataLoaderResources->SaveDataIndexing();
  // The queue and the rule's counters reach the device now: the process may end without a word.
  engine::Preferences::Save();
}

void GameBootstrap::OnApplicationPause(bool paused) {
  if (paused) SaveLevelChoice();
}

void GameBootstrap::OnApplicationQuit() { SaveLevelChoice(); }

}  // namespace Game::Bootstrap
