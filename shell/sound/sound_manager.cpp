/*
 * Plays the game's sounds through three kinds of audio source: one for music, one for the level's
 * completion loop and a growing pool for short effects. Init prepares the sources, starts the
 * playlist as a detached task and registers the level events that trigger confetti, completion
 * sounds and loop resets. Effects go through OnePlay, which checks the config and borrows a free
 * source. Saved settings decide the initial mute state, and OnSettingsChanged updates it later.
 */
#include "shell/sound/sound_manager.hpp"

#include <stdexcept>
#include <string>

#include "engine/assets/addressables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "framework/util/logger.hpp"
#include "shell/records/settings.hpp"
#include "shell/type_call_event_commands.hpp"

namespace Game::Sound {

namespace {

using ::Data::Sound::SoundConfig;
using Quelvar::Core::CallEvent::CallEvent;
using Quelvar::Core::Ui::CoreUiEvents;
using Quelvar::Core::Ui::Logger;

constexpr const char* kNoClip = "No exist audioclip to play in ";

// Returns a std::string so that kNoClip, a plain pointer, can be joined to it with +.
std::string NameOf(const SoundConfig& config) { return config.AssetName(); }

}  // namespace

void SoundManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_soundCollection", _soundCollection);
  v.Field("_audioSourceBackground", _audioSourceBackground);
  v.Field("_audioSourceLevelSound", _audioSourceLevelSound);
  v.Field("_audioSources", _audioSources);
}

// Paired with the removal in OnDisable, so setting changes are heard only while the component is
// enabled.
void SoundManager::OnEnable() { CoreUiEvents::OnSettingsChanged.Add(this, &SoundManager::OnSettingsChanged); }

void SoundManager::OnDisable() { CoreUiEvents::OnSettingsChanged.Remove(this, &SoundManager::OnSettingsChanged); }

// Meant to run once: a second call would add another set of listeners and start another playlist.
void SoundManager::Init() {
  // A player made on demand (no scene object wired) still gets its two sources.
  if (!_audioSourceBackground.Get()) _audioSourceBackground = engine::Handle<engine::AudioSource>(GetGameObject().AddComponent<engine::AudioSource>());
  if (!_audioSourceLevelSound.Get()) _audioSourceLevelSound = engine::Handle<engine::AudioSource>(GetGameObject().AddComponent<engine::AudioSource>());
  const bool sound = Game::Data::Settings::Sound();
  // Turning music off only mutes it; the playlist keeps loading tracks and advancing its index.
  _audioSourceBackground.Get()->SetMute(!Game::Data::Settings::Music());
  _audioSourceLevelSound.Get()->SetMute(!sound);
  for (auto& source : _audioSources) {
    if (engine::AudioSource* s = source.Get()) s->SetMute(!sound);
  }

  PlayBackgroundMusic().Forget();

  // Creates a listener for one command and keeps it in _callEvents, which shares its ownership.
  auto on = [this](const char* code, CallEvent::PlainAction action) {
    auto event = std::make_shared<CallEvent>();
    event->Init(code, std::move(action));
    _callEvents.push_back(std::move(event));
  };
  on(TypeCallEventCommands::PreCompleteLevel, CallEvent::PlainAction::Bind(this, &SoundManager::SoundConfetti));
  on(TypeCallEventCommands::PreCompleteLevel, CallEvent::PlainAction::Bind(this, &SoundManager::SoundCompletePuzzle));
  auto setLevelSound = std::make_shared<CallEvent>();
  // Stores the level's own sounds. Missing arguments, or a first argument of another type, clear
  // the previous level's config, so put sounds fall back to the global list.
  setLevelSound->Init(TypeCallEventCommands::SetLevelSound, CallEvent::ArgsAction([this](const engine::Args* args) {
                                                            const auto* config =
                                                                args ? args->TryGet<std::shared_ptr<::Data::Sound::LevelSoundConfig>>(0) : nullptr;
                                                            _levelSoundConfig = config ? *config : nullptr;
                                                          }).BoundTo(this));
  _callEvents.push_back(std::move(setLevelSound));
  on(TypeCallEventCommands::RestartLevel, CallEvent::PlainAction::Bind(this, &SoundManager::ResetLevelSound));
  on(TypeCallEventCommands::StartLevel, CallEvent::PlainAction::Bind(this, &SoundManager::ResetLevelSound));
}

// Setting 0 switches the level source and the effect pool, 1 switches the music, and 2 is accepted
// without effect here; other values throw. A state of true unmutes.
void SoundManager::OnSettingsChanged(int setting, bool state) {
  switch (setting) {
    case 0:
      if (engine::AudioSource* s = _audioSourceLevelSound.Get()) s->SetMute(!state);
      for (auto& source : _audioSources) {
        if (engine::AudioSource* s = source.Get()) s->SetMute(!state);
      }
      break;
    case 1:
      if (engine::AudioSource* s = _audioSourceBackground.Get()) s->SetMute(!state);
      break;
    case 2:
      break;
    default:
      throw std::out_of_range("setting: " + std::to_string(setting));
  }
}

// Returns the first idle source or adds one, so the pool grows to the largest number of sounds
// that overlapped.
engine::AudioSource* SoundManager::GetAudioSourceToPlay() {
  for (auto& source : _audioSources) {
    engine::AudioSource* s = source.Get();
    if (s && !s->IsPlaying()) return s;
  }
  auto* added = GetGameObject().AddComponent<engine::AudioSource>();
  // A new source missed earlier setting changes, so it takes its mute state from the saved
  // setting.
  added->SetMute(!Game::Data::Settings::Sound());
  _audioSources.emplace_back(added);
  return added;
}

// A missing config or clip is logged and skipped; callers still advance their rotation afterwards.
void SoundManager::OnePlay(const std::shared_ptr<SoundConfig>& config) {
  if (!config) {
    Logger::Warning("No exist config to play");
    return;
  }
  if (!config->AudioClip()) {
    Logger::Warning(kNoClip + NameOf(*config));
    return;
  }
  GetAudioSourceToPlay()->PlayOneShot(config->AudioClip(), config->Volume());
}

bool SoundManager::HasCollection() {
  if (_soundCollection) return true;
  // The flag keeps this message to one per manager, however often sounds are requested.
  if (!_reportedNoCollection) {
    engine::Log::Info("SoundManager on " + GetGameObject().Name() + " has no sound collection: it plays no sounds");
    _reportedNoCollection = true;
  }
  return false;
}

void SoundManager::SoundClickButton() {
  if (HasCollection()) OnePlay(_soundCollection->SoundClickConfig());
}

void SoundManager::SoundPickPuzzle() {
  if (!HasCollection()) return;
  OnePlay(_soundCollection->PickPuzzleConfig());
  // Advanced after playing, so with index 0 the first pick plays entry 0 and saves 1.
  _soundCollection->SetPickPuzzleCounter(_soundCollection->PickPuzzleCounter() + 1);
}

void SoundManager::SoundPutPuzzle() {
  // A level config replaces the global list entirely: if its own list is empty, OnePlay warns and
  // nothing is played. It advances its index itself, so no setter call follows.
  if (_levelSoundConfig) {
    OnePlay(_levelSoundConfig->PutPuzzleConfig());
    return;
  }
  if (!HasCollection()) return;
  OnePlay(_soundCollection->PutPuzzleConfig());
  _soundCollection->SetPutPuzzleCounter(_soundCollection->PutPuzzleCounter() + 1);
}

void SoundManager::SoundConfetti() {
  if (HasCollection()) OnePlay(_soundCollection->ConfettiConfig());
}

void SoundManager::SoundCompletePuzzle() {
  // Comes before the collection check because the level's loop does not depend on the global
  // collection.
  PlayLevelSoundComplete();
  if (!HasCollection()) return;
  OnePlay(_soundCollection->CompletePuzzleConfig());
  _soundCollection->SetCompletePuzzleCounter(_soundCollection->CompletePuzzleCounter() + 1);
}

void SoundManager::PlayLevelSoundComplete() {
  if (!_levelSoundConfig) return;
  const std::shared_ptr<SoundConfig>& config = _levelSoundConfig->CompletePuzzleConfig();
  if (!config) {
    Logger::Warning(kNoClip);
    return;
  }
  if (!config->AudioClip()) {
    Logger::Warning(kNoClip + NameOf(*config));
    return;
  }
  // One loop at a time: a second completion replaces the first instead of playing beside it.
  StopRoutine(_coroutineLevelSound);
  _loopStarted = true;
  _coroutineLevelSound = StartRoutine(LevelSoundLoop(config));
}

// The config is taken by value so the loop keeps it alive across waits, even if another level's
// config replaces the member.
engine::Routine SoundManager::LevelSoundLoop(std::shared_ptr<SoundConfig> config) {
  while (true) {
    if (engine::AudioSource* source = _audioSourceLevelSound.Get()) source->PlayOneShot(config->AudioClip(), config->Volume());
    // Game time; a clip without samples still waits a frame, so the loop never spins within one.
    if (config->AudioClip()->Length() > 0.0f) {
      co_await engine::WaitForSeconds(config->AudioClip()->Length());
    } else {
      co_await engine::WaitForNextFrame();
    }
  }
}

void SoundManager::ResetLevelSound() {
  if (!_loopStarted) return;
  // Stopping the routine prevents further repeats; stopping the source cuts off the clip already
  // sounding.
  StopRoutine(_coroutineLevelSound);
  if (engine::AudioSource* source = _audioSourceLevelSound.Get()) source->Stop();
}

// Runs the callback after the given time. Zero or less still waits a frame, so the callback does
// not run within the starting call.
engine::Routine SoundManager::WaitForEndOfClip(float time, std::function<void()> callback) {
  if (time > 0.0f) {
    co_await engine::WaitForSeconds(time);
  } else {
    co_await engine::WaitForNextFrame();
  }
  if (callback) callback();
}

// Plays the playlist track by track until the object is destroyed, a load fails or a track has no
// clip. Each loaded config is released before the next one is requested.
engine::Task<void> SoundManager::PlayBackgroundMusic() {
  if (!_soundCollection) co_return;
  // The token, collection and source handle are copied to locals so that nothing after a wait
  // reads a member of a manager that may be gone.
  engine::CancellationToken destroyed = DestroyCancellationToken();
  // The leading :: is required: inside namespace Game, a plain Data would find Game::Data.
  std::shared_ptr<::Data::Sound::SoundConfigCollection> collection = _soundCollection;
  engine::Handle<engine::AudioSource> background = _audioSourceBackground;
  while (!destroyed.IsCancellationRequested()) {
    std::pair<const engine::AssetReference*, std::shared_ptr<SoundConfig>> track;
    try {
      track = co_await collection->GetBackgroundMusic();
    } catch (const engine::AssetLoadError& e) {
      // The store has reported the load; the playlist ends here, holding nothing.
      Logger::Warning(std::string(kNoClip) + " (" + e.what() + ")");
      co_return;
    }
    std::shared_ptr<SoundConfig> config = track.second;
    if (!config) {
      Logger::Warning(kNoClip);
      co_return;
    }
    // The object may have been destroyed during the load; the config is loaded by then, so it must
    // be released on this path too.
    if (!config->AudioClip() || destroyed.IsCancellationRequested()) {
      if (!config->AudioClip()) Logger::Warning(kNoClip + NameOf(*config));
      engine::Addressables::Release(config);
      co_return;
    }
    const float length = config->AudioClip()->Length();
    if (engine::AudioSource* source = background.Get()) {
      source->SetClip(config->AudioClip());
      source->SetVolume(config->Volume());
      source->Play();
    }
    // A flag instead of an immediate return lets the clean-up below run for cancelled tracks as
    // well.
    bool interrupted = false;
    try {
      // Converts seconds to milliseconds with a floor of 1: 2.5 s waits 2500, and an empty clip
      // waits 1.
      co_await engine::Tasks::Delay(std::max(1, static_cast<int>(length * 1000.0f)), false, destroyed);
    } catch (const engine::OperationCanceledException&) {
      interrupted = true;
    }
    // The clip is detached first so the source does not keep using an asset that is about to be
    // released.
    if (engine::AudioSource* source = background.Get()) source->SetClip(nullptr);
    engine::Addressables::Release(config);
    if (interrupted) co_return;
  }
}

}  // namespace Game::Sound
