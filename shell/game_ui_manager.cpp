#include "shell/game_ui_manager.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"

void GameUIManager::ShowUiPanel(const std::string& name, bool hideOthers) {
  ShownPanels.push_back({name, hideOthers});
  // The mode's own panels arrive with the in-level screen; until then a panel without a scene is
  // only recorded.
  if (engine::World* world = engine::World::TryCurrent(); world && world->Scenes().Exists(name)) UiManager::ShowUiPanel(name, hideOthers);
}
