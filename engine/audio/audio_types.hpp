#pragma once
// Registers the audio layer's types with the type registry: the component "AudioSource" and the
// loader of ".wav" files as AudioClip assets. Called once at start-up (repeating it does nothing).

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
