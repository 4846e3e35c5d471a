#pragma once
// Hangs the game's start-up work on the engine's three start-up moments, in the order of their load
// times: before the splash screen the frame rate (Preloader.Init); before the first scene loads the
// publisher kit (YorvoKitApp.init); after it has loaded the player and settings records, the
// framework's app manager (InitHelper) and the connectivity probe's switch. The application calls it
// before it boots the world.

namespace engine {
class World;
}

class GameStartup {
 public:
  static void RegisterHooks(engine::World& world);
};
