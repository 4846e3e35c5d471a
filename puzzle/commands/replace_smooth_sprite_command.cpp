/*
 * Copies a part as its own child, switches the part to the new sprite at once and lets the copy
 * fade away on top. The copy must be taken before the sprite changes, or it would show the new
 * look.
 */
#include "puzzle/commands/replace_smooth_sprite_command.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "puzzle/commands/command_fades.hpp"
#include "puzzle/part/start_scale_system.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"

namespace GameModes::Sliced::Core::Commands {

namespace {
// The copy is only a look: without colliders and input it cannot catch the touches meant for the
// part beneath it, and it does not bounce in on its own.
void StripToLook(engine::GameObject& copy) {
  engine::World& world = copy.GetWorld();
  for (auto* c : copy.GetComponentsInChildren<engine::Collider>(true)) world.Destroy(c);
  for (auto* c : copy.GetComponentsInChildren<engine::Collider2D>(true)) world.Destroy(c);
  for (auto* c : copy.GetComponentsInChildren<Touch::InputMouseOnColliderSystem>(true)) world.Destroy(c);
  for (auto* c : copy.GetComponentsInChildren<StartScaleSystem>(true)) world.Destroy(c);
}
}  // namespace

void ReplaceSmoothSpriteCommand::Execute() {
  ItemView* view = _itemView.Get();
  if (!view) return;
  engine::GameObject* copy = engine::Instantiate(view->GetGameObject(), &view->GetTransform());
  ItemView* copyView = copy ? copy->GetComponent<ItemView>() : nullptr;
  if (copy) {
    StripToLook(*copy);
    engine::Transform& t = copy->GetTransform();
    // The copy hangs under the part it duplicates, so an identity local transform lays it exactly
    // over that part; a kept local scale of 2 would apply twice.
    t.SetLocalPosition(engine::Vector3::Zero());
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale(engine::Vector3::One());
  }
  if (auto* main = view->SpriteRenderer()) main->SetSprite(_spriteToReplace);
  if (!copyView) return;
  // With the part at order 5 the copy draws at 6.
  copyView->SetSortingOrder(view->SortingOrder() + 1);
  engine::SpriteRenderer* oldLook = copyView->SpriteRenderer();
  engine::Handle<engine::GameObject> copyHandle(copy);
  // A handle is captured, not the pointer, because the copy can be destroyed along with its parent
  // before the fade ends.
  auto destroyCopy = [copyHandle] {
    if (auto* go = copyHandle.Get()) go->GetWorld().Destroy(go);
  };
  // Without a renderer there is no fade whose end would destroy the copy, so it goes now.
  if (!oldLook) {
    destroyCopy();
    return;
  }
  CommandFades::Fade(*oldLook, 0.0f, 0.25f).OnComplete(engine::TweenCallback(destroyCopy));
}

}  // namespace GameModes::Sliced::Core::Commands
