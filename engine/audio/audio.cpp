/*
 * Forwards the global pause to the AudioSystem of the world that is current at the call.
 */
#include "engine/audio/audio.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"

namespace engine {

void Audio::SetPaused(bool paused) { AudioSystem::Of(World::Current()).SetPaused(paused); }

bool Audio::Paused() { return AudioSystem::Of(World::Current()).Paused(); }

}  // namespace engine
