#include "shell/game_ui_manager.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"

void GameUIManager::ShowUiPanel(const std::string& name, bool hideOthers) {
  ShownPanels.push_back({name, hideOthers});
  engine::World* world = engine::World::TryCurrent();
  if (world && world->Scenes().Exists(name)) {
    UiManager::ShowUiPanel(name, hideOthers);
    return;
  }
  // The mode's own panels arrive with the in-level screen; until then a panel without a scene is
  // only recorded, and it still replaces the others as its show would.
  if (!hideOthers) return;
  std::vector<std::string> shown;
  for (const auto& [panel, handle] : m_showedPanels) shown.push_back(panel);
  for (const std::string& panel : shown) HidePanel(panel);
}
