#pragma once
// Registers the video layer's types with the type registry: the component "VideoPlayer". Called once
// at start-up (repeating it does nothing).

namespace engine {

void RegisterVideoTypes();

}  // namespace engine
