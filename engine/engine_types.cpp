/*
 * Calls one registration function per engine layer, in a fixed order that starts with assets. It
 * keeps no state, so repeated calls rely on each of those functions tolerating them.
 */
#include "engine/engine_types.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/assets/asset_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/ui_types.hpp"
#include "engine/video/video_types.hpp"

namespace engine {

void RegisterEngineTypes() {
  RegisterAssetTypes();
  RegisterRenderTypes();
  RegisterPhysicsTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
  RegisterVideoTypes();
}

}  // namespace engine
