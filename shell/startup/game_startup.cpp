/*
 * Fills the world's start-up table with named callbacks and runs none of them itself. They are
 * static calls that capture nothing, so no object has to be kept alive for them.
 */
#include "shell/startup/game_startup.hpp"

#include "engine/core/startup_hooks.hpp"
#include "engine/core/world.hpp"
#include "framework/managers/init_helper.hpp"
#include "framework/managers/network.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/startup/yorvo_kit_app.hpp"

void GameStartup::RegisterHooks(engine::World& world) {
  using engine::StartupMoment;
  engine::StartupHooks& hooks = world.Startup();
  hooks.Register(StartupMoment::BeforeSplashScreen, "Preloader.Init", [] { Preloader::Init(); });
  hooks.Register(StartupMoment::BeforeSceneLoad, "YorvoKitApp.init", [] { YorvoKitApp::init(); });
  hooks.Register(StartupMoment::AfterSceneLoad, "Player.Init", [] { Game::Data::Player::Init(); });
  hooks.Register(StartupMoment::AfterSceneLoad, "Settings.Init", [] { Game::Data::Settings::Init(); });
  // InitHelper receives the whole table instead of being wrapped in a callback here, so it adds
  // its own entry.
  Quelvar::Core::InitHelper::Register(hooks);
  hooks.Register(StartupMoment::AfterSceneLoad, "Network.SetCheckConnectionState",
                 [] { Quelvar::Core::Network::SetCheckConnectionState(false); });
}
