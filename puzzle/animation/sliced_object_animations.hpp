#pragma once
// The tweens on the picture itself: the mask fading in when the picture opens, and the pulse of the
// finished picture at the end. Made by the picture for its LevelAnimator; holds its targets by
// handle, so a picture destroyed mid-animation is simply left alone.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/task.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

class SlicedObjectAnimations {
 public:
  // `transform`: the animation root; `mask`: the current mask's transform (it may be missing, and
  // a mask without an ItemView is no mask); `itemViews`: the parts' views in their order.
  SlicedObjectAnimations(engine::Transform* transform, engine::Transform* mask,
                         std::vector<engine::Handle<ItemView>> itemViews);

  // Fades the mask in through the command queue (0 means 0.25 s).
  void ShowLevelAnimationFade(float animationTime);
  // Grows the mask from nothing to 1.1 of its scale, then back to its scale in 0.1 s.
  void ShowLevelAnimationScale(float animationTime);
  // The end pulse: the animation root to its scale + 0.2 in 0.35 s and back in 0.25 s; ends in the
  // first frame in which the pulse no longer plays.
  engine::Task<void> PlayEndLevelAnimation();
  // Switches the mask off and hides every part together; ends when all have.
  engine::Task<void> HideSprite();

 private:
  ItemView* MaskView() const;

  engine::Handle<engine::Transform> _transform;
  engine::Handle<engine::Transform> _mask;
  std::vector<engine::Handle<ItemView>> _itemViews;
};

}  // namespace GameModes::Sliced::Core
