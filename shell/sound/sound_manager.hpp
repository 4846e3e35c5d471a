#pragma once
// The game's sound player: the click, a part's pick and put sounds, the confetti and completion
// sounds, the level's looping completion clip and the endless background playlist (one track loaded
// at a time, released after it has played). Effects follow the sound setting, the music the music
// setting; the rotations are saved in the preference store at each play. A scene object of the first
// scene, kept across scene changes, reached through Instance.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/task.hpp"
#include "puzzle/util/singleton.hpp"
#include "shell/sound/level_sound_config.hpp"
#include "shell/sound/sound_config_collection.hpp"

namespace Quelvar::Core::CallEvent {
class CallEvent;
}

namespace Game::Sound {

class SoundManager : public Singleton<SoundManager> {
 public:
  // Once, at start-up: mutes by the settings, starts the playlist and registers the level-end,
  // "SetLevelSound", "RestartLevel" and "StartLevel" handlers on the call-event bus.
  void Init();

  void SoundClickButton();
  void SoundPickPuzzle();
  void SoundPutPuzzle();
  void SoundConfetti();
  // Starts the level's completion loop (a second start replaces the first), then the completion sound.
  void SoundCompletePuzzle();
  // Stops the level's completion loop.
  void ResetLevelSound();
  // 0 sound: the level source and every one-shot source, later ones too; 1 music: the background
  // source; 2: nothing; another code throws std::out_of_range.
  void OnSettingsChanged(int setting, bool state);

  void PlayLevelSoundComplete();
  engine::Task<void> PlayBackgroundMusic();
  // Plays the config's clip once at its volume on a free pooled source; a missing config or clip is
  // a warning and nothing plays.
  void OnePlay(const std::shared_ptr<::Data::Sound::SoundConfig>& config);
  // Waits `time` seconds of game time (at least one frame), then calls `callback` when set.
  engine::Routine WaitForEndOfClip(float time, std::function<void()> callback);
  engine::AudioSource* GetAudioSourceToPlay();

  void VisitFields(engine::FieldVisitor& v) override;

  std::shared_ptr<::Data::Sound::SoundConfigCollection> _soundCollection;
  engine::Handle<engine::AudioSource> _audioSourceBackground;
  engine::Handle<engine::AudioSource> _audioSourceLevelSound;
  std::vector<engine::Handle<engine::AudioSource>> _audioSources;
  std::shared_ptr<::Data::Sound::LevelSoundConfig> _levelSoundConfig;
  engine::RoutineHandle _coroutineLevelSound;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LevelSoundLoop(std::shared_ptr<::Data::Sound::SoundConfig> config);
  // A player made on demand (a fixture scene without one) has no collection and plays nothing; it
  // says so once, at information level.
  bool HasCollection();
  bool _reportedNoCollection = false;
  std::vector<std::shared_ptr<Quelvar::Core::CallEvent::CallEvent>> _callEvents;
  bool _loopStarted = false;
};

}  // namespace Game::Sound
