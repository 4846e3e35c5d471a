#include "puzzle/commands/compare_animation_and_game_root_command.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/commands/command_fades.hpp"

namespace GameModes::Sliced::Core::Commands {

void CompareAnimationAndGameRootCommand::Execute() {
  SlicedObjectRoot* root = _slicedObjectRoot.Get();
  engine::Transform* gameRoot = root ? root->GameRoot() : nullptr;
  if (!gameRoot) return;
  for (engine::Transform* t : Tools::TransformExtensions::GetAllChildren(*gameRoot)) {
    engine::Transform* twin = CommandFades::FindTwin(root, t->Name());
    if (!twin) continue;
    twin->SetPosition(t->Position());
    auto* twinRenderer = twin->GetComponent<engine::SpriteRenderer>();
    auto* renderer = t->GetComponent<engine::SpriteRenderer>();
    if (twinRenderer && renderer) {
      twinRenderer->SetSprite(renderer->GetSprite());
      twinRenderer->SetSortingOrder(renderer->SortingOrder());
      twinRenderer->SetSortingLayerID(renderer->SortingLayerID());
    }
  }
}

}  // namespace GameModes::Sliced::Core::Commands
