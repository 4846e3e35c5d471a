#pragma once
// Makes the rendering layer's component types and its sprite files known to the engine's type
// registry and resource store. Called once at start-up; calling it again changes nothing.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
