/*
 * Ties the clip component and the clip asset to the names under which the type registry knows
 * them.
 */
#include "engine/anim/anim_types.hpp"

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_animator.hpp"
#include "engine/assets/type_registry.hpp"

namespace engine {

void RegisterAnimTypes() {
  TypeRegistry::RegisterComponent<ClipAnimator>("ClipAnimator");
  TypeRegistry::RegisterDataAsset<AnimationClip>("AnimationClip");
}

}  // namespace engine
