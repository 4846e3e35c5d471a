#include "engine/audio/sdl/sdl_audio_backend.hpp"

#include <dlfcn.h>

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// ALSA writes its own error lines to stderr by default (a machine without a sound card gets nine
// of them for one failed open) ahead of the engine's single warning that says the same. Its error
// handler is replaced with one that drops them. The library is looked up by name rather than linked,
// since SDL may load it itself or not use it at all; the handle is kept so the library, and with it
// the handler, stays for the life of the process.
void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
                     ...) {}

void QuietAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    return true;
  }();
  (void)done;
}

}  // namespace

// Holds the device's lock, so the audio thread does not mix while voices change.
class SdlAudioBackend::Lock {
 public:
  explicit Lock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~Lock() { SDL_UnlockAudioDevice(device_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

SdlAudioBackend::SdlAudioBackend(Token, int rate, int channels) : rate_(rate), channels_(channels), mixer_(rate, channels) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  QuietAlsa();
  bool owns = false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("No audio output: ") + SDL_GetError());
      return nullptr;
    }
    owns = true;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  SDL_AudioSpec have{};
  // The backend is made before the device opens, since the callback needs it as its user data.
  auto backend = std::make_unique<SdlAudioBackend>(Token{}, want.freq, want.channels);
  want.userdata = backend.get();
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Warning(std::string("No audio output: ") + SDL_GetError());
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  backend->device_ = device;
  backend->ownsSubsystem_ = owns;
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int length) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  int frames = length / static_cast<int>(sizeof(float) * backend->channels_);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  Lock lock(device_);
  mixer_.Start(voice, std::move(clip), gain, loop);
}

void SdlAudioBackend::Stop(int voice) {
  Lock lock(device_);
  mixer_.Stop(voice);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
  Lock lock(device_);
  mixer_.SetGain(voice, gain);
}

void SdlAudioBackend::SetLoop(int voice, bool loop) {
  Lock lock(device_);
  mixer_.SetLoop(voice, loop);
}

void SdlAudioBackend::SetPaused(bool paused) {
  Lock lock(device_);
  mixer_.SetPaused(paused);
}

}  // namespace engine
