/*
 * Drives start-up as a chain of coroutines: Inject collects what the container offers, Awake keeps
 * the object alive, and Start publishes the statics and launches Run. Run waits for the kit, sets
 * up the project in one plain call and then loads the main scene, raising an event between the
 * phases. _loadingState selects the progress band, so each phase sets it before it reports.
 * OnSceneLoaded, called by the scene manager, ends the hand-over by unloading the first scene.
 */
#include "shell/preloader.hpp"

#include <fmt/format.h>

#include "engine/core/application.hpp"
#include "engine/core/async_operation.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/tweens.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/managers/network.hpp"
#include "framework/util/logger.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/sound/sound_manager.hpp"

using Quelvar::Core::Ui::Logger;

void Preloader::Init() {
  engine::Application::SetVSyncCount(0);
  engine::Application::SetTargetFrameRate(60);
}

void Preloader::ResetStatics() {
  OnStartInitializationGame.Clear();
  OnStartLoadGame.Clear();
  OnLoadGame.Clear();
  ChangeProgress.Clear();
  GameUIManager.reset();
  GameBootstrap = {};
}

// Something unbound leaves its member as it was. The lack is dealt with later: Start makes a panel
// manager of its own, while InitProject throws for the other two.
void Preloader::Inject(engine::DiContainer& container) {
  if (auto* collections = container.TryResolve<::Data::GameCollections>()) _gameCollections = collections;
  if (auto* bootstrap = container.TryResolve<Game::Bootstrap::GameBootstrap>()) _gameBootstrap = bootstrap;
  // The installer that binds the panel manager publishes it as well; one bound otherwise is shared
  // without being owned (the project container keeps it for the whole run).
  if (auto* ui = container.TryResolve<::GameUIManager>()) {
    // When the published manager is the bound one, its owning pointer is shared. Otherwise the
    // aliasing constructor with an empty owner gives a non-null pointer with a use count of 0; it
    // never deletes the manager and must not be used after the container has let go of it.
    _gameUIManager = GameUIManager.get() == ui ? GameUIManager : std::shared_ptr<::GameUIManager>(std::shared_ptr<void>(), ui);
  }
}

void Preloader::VisitFields(engine::FieldVisitor& v) { v.Field("_callEventMaintenance", _callEventMaintenance); }

void Preloader::Awake() {
  // The name is taken before DontDestroyOnLoad, while the object is still in the scene to be
  // unloaded. An object already in the kept scene leaves the default name, so the kept scene is
  // not the one unloaded.
  if (engine::Scene* scene = GetGameObject().GetScene(); scene && scene != &GetWorld().Scenes().KeptScene()) {
    _firstScene = scene->Name();
  }
  GetWorld().DontDestroyOnLoad(&GetGameObject());
}

void Preloader::Start() {
  // The probe stays off: the network always counts as available.
  Quelvar::Core::Network::SetCheckConnectionState(false);
  if (!_gameUIManager) {
    engine::Log::Warning("Preloader: no GameUIManager is bound; start-up makes its own");
    _gameUIManager = std::make_shared<::GameUIManager>(GetWorld());
  }
  // Published before the panel is shown and before Run starts, so that listeners of the start-up
  // events find both statics set.
  GameUIManager = _gameUIManager;
  GameBootstrap = _gameBootstrap;
  GameUIManager->ShowUiPanel(kLoadingPanel, true);
  StartRoutine(Run());
}

// Each co_await holds the next phase back until the routine before it has ended. InitProject is
// not awaited, so nothing else gets a frame between its steps.
engine::Routine Preloader::Run() {
  co_await StartRoutine(InitYorvoKit());
  if (OnStartInitializationGame.Count() > 0) OnStartInitializationGame();
  InitProject();
  if (OnStartLoadGame.Count() > 0) OnStartLoadGame();
  co_await StartRoutine(LoadMainSceneCoroutine());
}

engine::Routine Preloader::InitYorvoKit() {
  _loadingState = LoadingState::YorvoKit;
  // No time limit: the game cannot run without the kit. The loading panel is drawn meanwhile.
  while (!YorvoKit::isInitialized()) co_await engine::WaitForEndOfFrame();
  // The phase sends 0, 0.165 and 0.33 overall, and the two waits make it last at least about half
  // a second even when the kit is ready at once.
  SetProgress(0.0f);
  co_await engine::WaitForSeconds(kKitWaitSeconds);
  SetProgress(0.5f);
  co_await engine::WaitForSeconds(kKitWaitSeconds);
  SetProgress(1.0f);
}

void Preloader::InitProject() {
  _loadingState = LoadingState::Game;
  CheckVersions();
  // Overall these are 0.4125 and 0.495, and the closing 1 gives 0.66. They come within one frame,
  // so a display redrawn per frame shows just the last.
  SetProgress(0.25f);
  SetProgress(0.5f);
  // Every registration and firing of the game comes after this.
  Quelvar::Core::CallEvent::CallEventMaintenance* registry = _callEventMaintenance.Get();
  if (!registry) throw std::runtime_error("Preloader: no call-event registry is wired (_callEventMaintenance)");
  registry->MainConstruct();
  Game::Bootstrap::GameBootstrap* bootstrap = _gameBootstrap.Get();
  ::Data::GameCollections* collections = _gameCollections.Get();
  // Both are tested together before use, because the level cycle is initialised with the
  // collection that GameCollections chooses.
  if (!bootstrap || !collections) throw std::runtime_error("Preloader: GameBootstrap or GameCollections is not bound");
  bootstrap->Init(collections->LevelsCollection());
  Game::Sound::SoundManager* sound = Game::Sound::SoundManager::Instance();
  if (!sound) throw std::runtime_error("Preloader: no sound player");
  sound->Init();
  Quivra::VibroManager::ChangeState(Game::Data::Settings::Vibration());
  engine::Tweens::Runner().SetSafeMode(true);
  engine::Application::SetTargetFrameRate(60);
  engine::Input::SetMultiTouchEnabled(false);
#ifdef NDEBUG
  // Release builds go quiet; development builds keep the engine log so errors stay visible.
  if (!engine::Application::IsDevelopmentBuild()) engine::Log::SetEnabled(false);
#endif
  Logger::SetLogLevel(Quelvar::Core::Ui::LogLevel::FullLog);
  SetProgress(1.0f);
}

engine::Routine Preloader::LoadMainSceneCoroutine() {
  _loadingState = LoadingState::Scene;
  engine::SceneManager& scenes = GetWorld().Scenes();
  // Subscribed before the load is requested, so its notice cannot be missed.
  scenes.SceneLoaded.Add(this, &Preloader::OnSceneLoaded);
  _sceneHandlerSubscribed = true;
  std::shared_ptr<engine::AsyncOperation> load = scenes.LoadSceneAsync(kMainScene, engine::LoadSceneMode::Additive);
  // A null operation skips the loop. Half-way through the load the value sent is 0.66 + 0.5 * 0.34
  // = 0.83.
  while (load && !load->IsDone()) {
    SetProgress(load->Progress());
    co_await engine::WaitForEndOfFrame();
  }
  // The loop ends without reporting the finished state, so the full value is sent here. It has to
  // precede the change to None, which maps every progress to 0.
  SetProgress(1.0f);
  engine::Application::UnloadUnusedAssets();
  _loadingState = LoadingState::None;
  YorvoKit::trackApplicationLoaded();
}

void Preloader::OnSceneLoaded(engine::Scene* /*scene*/, engine::LoadSceneMode /*mode*/) {
  // The first notice after the subscription is the one of "Main": the mode scene is requested only
  // once the level asset has loaded. The name is not looked at.
  GetWorld().Scenes().SceneLoaded.Remove(engine::Event<engine::Scene*, engine::LoadSceneMode>::Handler::Bind(this, &Preloader::OnSceneLoaded));
  // The handler is removed before OnLoadGame is raised, so scenes loaded by its listeners do not
  // bring control back here.
  _sceneHandlerSubscribed = false;
  // The unload is only requested, and OnLoadGame follows without waiting for it. This component
  // survives because Awake moved it out of that scene.
  GetWorld().Scenes().UnloadSceneAsync(_firstScene);
  if (OnLoadGame.Count() > 0) OnLoadGame();
}

void Preloader::SetProgress(float progress) {
  const float value = MapProgress(_loadingState, progress);
  if (ChangeProgress.Count() > 0) ChangeProgress(value);
}

// Progress is expected in 0..1; a value outside that range leaves its band, since nothing clamps
// it.
float Preloader::MapProgress(LoadingState state, float progress) {
  // band start + (progress - 0) * (band end - band start) / (1 - 0), in single precision, unclamped.
  auto remap = [progress](float from, float to) { return from + (progress - 0.0f) * (to - from) / (1.0f - 0.0f); };
  switch (state) {
    case LoadingState::YorvoKit:
      return remap(0.0f, kKitBandEnd);
    case LoadingState::Game:
      return remap(kKitBandEnd, kProjectBandEnd);
    case LoadingState::Scene:
      return remap(kProjectBandEnd, 1.0f);
    case LoadingState::None:
      return 0.0f;
  }
  // Reached only by a value outside the enumeration, as each named state returns above.
  engine::Log::Error(fmt::format("Unexpected state {0}", static_cast<int>(state)));
  return 1.0f;
}

// Any difference counts, so going back to an earlier version is reported and recorded just like an
// update.
void Preloader::CheckVersions() {
  const std::string& current = engine::Application::Version();
  const std::string saved = Game::Data::Settings::Version();
  if (current == saved) return;
  Logger::Warning("Version has been changed from " + saved + " to " + current);
  Game::Data::Settings::UpdateVersion();
}

void Preloader::OnApplicationPause(bool paused) {
  if (paused) {
    // Both records are written on pause because a mobile system may end a paused application
    // without further notice.
    Game::Data::Player::Save();
    Game::Data::Settings::Save();
    Quelvar::Core::Network::StopCheckConnection();
  } else {
    Quelvar::Core::Network::CheckConnection();
  }
}
