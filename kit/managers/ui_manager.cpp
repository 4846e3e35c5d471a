#include "kit/managers/ui_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "kit/managers/yorvo_kit_host.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

void UIManager::Init() {
  if (YorvoKitHost::Instance()) return;
  engine::World* world = engine::World::TryCurrent();
  if (!world) return;
  engine::GameObject* go = world->CreateGameObject(YorvoKitHost::kObjectName, &world->Scenes().KeptScene());
  go->AddComponent<YorvoKitHost>();
  bool sceneLoaded = false;
  for (engine::Scene* scene : world->Scenes().Scenes()) sceneLoaded = sceneLoaded || scene->IsLoaded();
  if (sceneLoaded) CreateSceneViews();
}

void UIManager::CreateSceneViews() { YorvoKitDebug::Log("[UIManager] CreateSceneViews: no kit views in this build"); }

}  // namespace YorvoKitInternal
