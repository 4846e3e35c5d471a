/*
 * Makes the video player component known to the type registry by its name.
 */
#include "engine/video/video_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "engine/video/video_player.hpp"

namespace engine {

void RegisterVideoTypes() { TypeRegistry::RegisterComponent<VideoPlayer>("VideoPlayer"); }

}  // namespace engine
