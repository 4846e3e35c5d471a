#include "puzzle/commands/compare_animation_and_game_root_command.hpp"

#include <string>
#include <unordered_map>

#include "engine/render/sprite_renderer.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/commands/command_fades.hpp"

namespace GameModes::Sliced::Core::Commands {

void CompareAnimationAndGameRootCommand::Execute() {
  SlicedObjectRoot* root = _slicedObjectRoot.Get();
  engine::Transform* gameRoot = root ? root->GameRoot() : nullptr;
  engine::Transform* animationRoot = root->AnimationRoot();
  if (!gameRoot || !animationRoot) return;
  // Each twin is the first of its name in depth-first order under the animation root (as FindTwin
  // finds it), looked up in one table rather than by a walk per part.
  std::unordered_map<std::string, engine::Transform*> twins;
  for (engine::Transform* t : Tools::TransformExtensions::GetAllChildren(*animationRoot)) twins.emplace(t->Name(), t);
  for (engine::Transform* t : Tools::TransformExtensions::GetAllChildren(*gameRoot)) {
    auto found = twins.find(t->Name());
    if (found == twins.end()) continue;
    engine::Transform* twin = found->second;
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
