#include "engine/anim/anim_types.hpp"

// The type registry comes with the asset layer; until that layer is built in, there is nothing to
// register with.
#if __has_include("engine/assets/type_registry.hpp")
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_animator.hpp"
#include "engine/assets/type_registry.hpp"
#define PUZZLE_HAS_TYPE_REGISTRY 1
#endif

namespace engine {

void RegisterAnimTypes() {
#if PUZZLE_HAS_TYPE_REGISTRY
  TypeRegistry::RegisterComponent<ClipAnimator>("ClipAnimator");
  TypeRegistry::RegisterDataAsset<AnimationClip>("AnimationClip");
#endif
}

}  // namespace engine
