#include "puzzle/commands/compare_animation_and_game_root_command.hpp"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite_renderer.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/commands/command_fades.hpp"

namespace GameModes::Sliced::Core::Commands {

void CompareAnimationAndGameRootCommand::Execute() {
  SlicedObjectRoot* root = _slicedObjectRoot.Get();
  engine::Transform* gameRoot = root ? root->GameRoot() : nullptr;
  engine::Transform* animationRoot = root ? root->AnimationRoot() : nullptr;
  if (!gameRoot || !animationRoot) return;
  // Each twin is the first of its name in depth-first order under the animation root (as FindTwin
  // finds it), looked up in one table rather than by a walk per part. The table's keys view the
  // twins' names, which nothing below renames.
  const std::vector<engine::Transform*> animation = Tools::TransformExtensions::GetAllChildren(*animationRoot);
  std::unordered_map<std::string_view, engine::Transform*> twins;
  twins.reserve(animation.size());
  for (engine::Transform* t : animation) twins.emplace(t->Name(), t);
  for (engine::Transform* t : Tools::TransformExtensions::GetAllChildren(*gameRoot)) {
    auto found = twins.find(t->Name());
    if (found == twins.end()) continue;
    engine::Transform* twin = found->second;
    twin->SetPosition(t->Position());
    if (auto* renderer = t->GetComponent<engine::SpriteRenderer>()) {
      if (auto* twinRenderer = twin->GetComponent<engine::SpriteRenderer>()) {
        twinRenderer->SetSprite(renderer->GetSprite());
        twinRenderer->SetSortingOrder(renderer->SortingOrder());
        twinRenderer->SetSortingLayerID(renderer->SortingLayerID());
      }
    }
  }
}

}  // namespace GameModes::Sliced::Core::Commands
