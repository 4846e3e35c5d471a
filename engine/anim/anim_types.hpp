#pragma once
// Registers the animation layer's types with the type registry: the component "ClipAnimator" and the
// data asset "AnimationClip" (a clip file is {"type": "AnimationClip", "fields": {...}}). Called once
// at start-up (repeating it does nothing).

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
