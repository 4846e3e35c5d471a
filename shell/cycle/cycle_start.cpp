/*
 * Brings the game up in two stages: Start prepares what can be set up without the kit, then Run
 * waits for the kit and hands over to StartGame, which starts the level cycle. Injection must come
 * before Start, since Start publishes the injected GameBootstrap through Preloader. The injected
 * objects are held as handles and looked up again in StartGame, because the wait has no limit and
 * they may be gone by then.
 */
#include "shell/cycle/cycle_start.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/inject/di_container.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/managers/network.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/yorvo_kit.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/screen/game_ui_manager.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/sound/sound_manager.hpp"

namespace Game::Bootstrap {

void CycleStart::VisitFields(engine::FieldVisitor& v) {
  v.Field("_appKey", _appKey);
  v.Field("_soundManager", _soundManager);
}

void CycleStart::Inject(engine::DiContainer& container) {
  _gameBootstrap = engine::Handle<GameBootstrap>(&container.Resolve<GameBootstrap>());
  _gameCollections = engine::Handle<::Data::GameCollections>(&container.Resolve<::Data::GameCollections>());
}

void CycleStart::Start() {
  // The game sends no connectivity probe.
  Quelvar::Core::Network::SetCheckConnectionState(false);
  // The records come first: StartGame later reads the vibration choice from Settings.
  Game::Data::Player::Init();
  Game::Data::Settings::Init();
  // The panel manager comes from GameUIInstaller; a scene without it still gets one.
  if (!Preloader::GameUIManager) Preloader::GameUIManager = std::make_shared<::GameUIManager>(GetWorld());
  Preloader::GameBootstrap = _gameBootstrap;
  // A count of 0 means the kit has not been started, so it is started here with _appKey; with a
  // count of 1 this scene's _appKey is not used.
  if (YorvoKitInternal::QVManager::Instance().InitCount == 0) {
    auto config = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
    config->appKey = _appKey;
    YorvoKit::init(config);
  }
  Run().Forget();
}

engine::Task<void> CycleStart::Run() {
  // The component may be destroyed during the wait, so what follows goes through the handle.
  engine::Handle<CycleStart> self(this);
  // No time limit: without the kit the game does not start.
  co_await engine::Tasks::WaitUntil([] { return YorvoKit::isInitialized(); }, DestroyCancellationToken());
  if (CycleStart* start = self.Get()) start->StartGame();
}

void CycleStart::StartGame() {
  engine::World& world = GetWorld();
  // The registry stands before anything registers; one found already was built by whoever made it.
  if (!world.FindObjectOfType<Quelvar::Core::CallEvent::CallEventMaintenance>()) {
    engine::GameObject* holder = world.CreateGameObject("CallEventMaintenance");
    world.DontDestroyOnLoad(holder);
    holder->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
  }

  GameBootstrap* bootstrap = _gameBootstrap.Get();
  ::Data::GameCollections* collections = _gameCollections.Get();
  // Leaving here keeps Started() false and skips the sound and vibration set-up as well.
  if (!bootstrap || !collections) {
    engine::Log::Error("CycleStart: GameBootstrap or GameCollections is not bound; the level cycle does not start");
    return;
  }
  // Comes after the registry exists, because Init registers the PreCompleteLevel command.
  bootstrap->Init(collections->LevelsCollection());

  // With neither a player nor a template the game goes on without a sound player.
  if (!world.FindObjectOfType<Game::Sound::SoundManager>() && _soundManager) engine::Instantiate(_soundManager);
  if (Game::Sound::SoundManager* sound = Game::Sound::SoundManager::Instance()) sound->Init();
  Quivra::VibroManager::ChangeState(Game::Data::Settings::Vibration());
  _started = true;
}

}  // namespace Game::Bootstrap
