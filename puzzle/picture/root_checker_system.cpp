/*
 * Guarantees the picture a root component, then sets which of its two root objects is visible;
 * Init runs the check itself.
 */
#include "puzzle/picture/root_checker_system.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace GameModes::Sliced::Core {

void RootCheckerSystem::Init() {
  CheckRoot();
  SlicedObjectRoot* root = _root.Get();
  if (!root) return;
  if (engine::Transform* animation = root->AnimationRoot()) animation->GetGameObject().SetActive(false);
  if (engine::Transform* game = root->GameRoot()) game->GetGameObject().SetActive(true);
}

void RootCheckerSystem::CheckRoot() {
  // A root handed in or made earlier ends the check here, so repeated calls add no second
  // component.
  if (_root) return;
  engine::Transform* transform = _transform.Get();
  if (!transform) return;
  engine::Log::Error("No exist root on " + transform->Name());
  auto* root = transform->GetGameObject().AddComponent<SlicedObjectRoot>();
  _root = engine::Handle<SlicedObjectRoot>(root);
  root->Init();
}

}  // namespace GameModes::Sliced::Core
