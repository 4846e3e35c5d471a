/*
 * Animates the picture's root, mask and parts through handles that are resolved anew in each call,
 * so a target that is gone is passed over. The two show methods start their work and return at
 * once: the fade goes through the command manager, the scale runs as a sequence of its own.
 * PlayEndLevelAnimation and HideSprite are tasks, which a caller can await before the next step.
 */
#include "puzzle/animation/sliced_object_animations.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/show_sprite_from_alfa_command_with_children.hpp"

namespace GameModes::Sliced::Core {

SlicedObjectAnimations::SlicedObjectAnimations(engine::Transform* transform, engine::Transform* mask,
                                               std::vector<engine::Handle<ItemView>> itemViews)
    : _transform(transform), _mask(mask), _itemViews(std::move(itemViews)) {}

ItemView* SlicedObjectAnimations::MaskView() const {
  engine::Transform* mask = _mask.Get();
  return mask ? mask->GetComponent<ItemView>() : nullptr;
}

void SlicedObjectAnimations::ShowLevelAnimationFade(float animationTime) {
  ItemView* view = MaskView();
  if (!view) return;
  ::Core::CommandPattern::CommandManager::Run(
      std::make_shared<Commands::ShowSpriteFromAlfaCommandWithChildren>(engine::Handle<ItemView>(view), animationTime));
}

void SlicedObjectAnimations::ShowLevelAnimationScale(float animationTime) {
  engine::Transform* mask = _mask.Get();
  if (!mask || !MaskView()) return;
  // The scale must be saved before it is zeroed, as both tweens aim at it: a scale of 2 goes 0,
  // 2.2, 2.
  const engine::Vector3 scale = mask->LocalScale();
  mask->SetLocalScale({0.0f, 0.0f, 0.0f});
  engine::Tweens::NewSequence()
      .Append(engine::Tweens::Scale(*mask, scale * 1.1f, animationTime))
      .Append(engine::Tweens::Scale(*mask, scale, 0.1f));
}

engine::Task<void> SlicedObjectAnimations::PlayEndLevelAnimation() {
  engine::Transform* root = _transform.Get();
  if (!root) co_return;
  // Only x is read and it stands for the whole scale, so the root is expected to be scaled evenly:
  // 1 goes to 1.2 and back to 1.
  const float s = root->LocalScale().x;
  engine::Sequence pulse = engine::Tweens::NewSequence();
  pulse.Append(engine::Tweens::Scale(*root, s + 0.2f, 0.35f)).Append(engine::Tweens::Scale(*root, s, 0.25f));
  co_await engine::Tasks::WaitWhile([pulse] { return pulse.IsPlaying(); });
}

engine::Task<void> SlicedObjectAnimations::HideSprite() {
  if (engine::Transform* mask = _mask.Get()) mask->GetGameObject().SetActive(false);
  std::vector<engine::Task<void>> hides;
  for (const auto& view : _itemViews) {
    // The tasks are collected first and awaited together; awaiting inside the loop would hide the
    // parts one after another.
    if (ItemView* v = view.Get()) hides.push_back(v->Hide());
  }
  co_await engine::Tasks::WhenAll(std::move(hides));
}

}  // namespace GameModes::Sliced::Core
