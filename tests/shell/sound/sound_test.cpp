// The sound player with the shipped sounds, heard through the recording audio backend: the rotations
// and their saved indexes, muting by the settings toggles, the level's completion loop on the frame
// clock, and the background playlist one track at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/addressables.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/game_object.hpp"
#include "engine/engine_types.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/data/sliced_level.hpp"
#include "shell/records/settings.hpp"
#include "shell/shell_types.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/type_call_event_commands.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

using Data::Sound::LevelSoundConfig;
using Game::Sound::SoundManager;
using Quelvar::Core::CallEvent::CallEvent;
using Quelvar::Core::Ui::CoreUiEvents;

// Each test instantiates the shipped SoundManager prefab and judges it by the clip starts the
// recording backend logged, the preferences it wrote and the mute flags of its sources. Restart
// stands for a new run of the game: it clears the statics, builds the content and audio set-up
// again and creates the object that serves CallEvent, and StartPlayer then brings up the settings
// and the player. Tests reach the player by direct calls, by CallEvent codes and by the settings
// toggles, so both steps have to come before any of these. Time moves only through Step, at 60
// frames to the second.
class SoundPlayer : public shelltest::ShellFixture {
 protected:
  // The base constructor's Restart cannot reach this class's: run it again.
  SoundPlayer() { Restart(); }
  void Restart() override {
    // The player belongs to the run that is ending, so the pointer stays null until StartPlayer
    // sets it again.
    sound = nullptr;
    ShellFixture::Restart();
    // The event registry and the player's instance are static and would otherwise carry over into
    // the new run, or into the next test of the process.
    CallEvent::ResetStatics();
    SoundManager::ResetInstance();
    // All three registrations come before StartPlayer loads the prefab, whose components are of
    // these types.
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::InstallDataLayer(World(), engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
    auto recording = std::make_unique<engine::RecordingAudioBackend>();
    // Taken before the move, which leaves the unique_ptr empty. The audio system owns the backend,
    // so this pointer is good only for the current run and each Restart sets it anew.
    backend = recording.get();
    engine::AudioSystem::Of(World()).SetBackend(std::move(recording));
    auto* registry = World().CreateGameObject("CallEventMaintenance");
    registry->AddComponent<Quelvar::Core::CallEvent::CallEventInformer>();
    // MainConstruct is called by hand here, before any test executes a code.
    registry->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
  }
  ~SoundPlayer() override { CallEvent::ResetStatics(); }

  // The shipped sound player, started as start-up starts it.
  void StartPlayer() {
    // Settings come first so that the player's Init can take its mute state from the saved
    // toggles.
    Game::Data::Settings::Init();
    auto prefab = engine::Resources::Load<engine::Prefab>("Sounds/SoundManager");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* go = engine::Instantiate(prefab);
    sound = SoundManager::Instance();
    // Proves that the static instance is the clone just made and not one left from an earlier run.
    ASSERT_EQ(&sound->GetGameObject(), go);
    sound->Init();
  }
  // The list holds every start since the last Restart, in order, so counts taken from it only grow
  // within a run.
  std::vector<std::string> Started() const { return backend->StartedClips(); }
  // Counts starts, not clips sounding now: a loop that plays three times counts three.
  int Starts(const std::string& clip) const {
    auto s = Started();
    return static_cast<int>(std::count(s.begin(), s.end(), clip));
  }
  std::string LastStarted() const { return Started().empty() ? "" : Started().back(); }
  // The half rounds to the nearest frame, so a float product just under a whole number loses none:
  // 3.9 s gives 234 frames and 0.2 s gives 12.
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // A level's own sounds, as its asset carries them (the Garden has some, the three-part fixture none).
  static std::shared_ptr<LevelSoundConfig> SoundsOf(const std::string& level) {
    auto asset = engine::Resources::Load<Data::Level::SlicedLevel>(level);
    EXPECT_NE(asset, nullptr) << level;
    // Null stands for a missing asset as well as for a level without sounds; the expectation above
    // tells the two apart by failing for the first.
    return asset ? asset->LevelSoundConfig() : nullptr;
  }
  std::shared_ptr<LevelSoundConfig> GardenSounds() {
    auto sounds = SoundsOf("Levels/Sliced/Garden");
    EXPECT_NE(sounds, nullptr);
    return sounds;
  }

  engine::RecordingAudioBackend* backend = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundPlayer, ListsRotateFromTheirSavedIndexes) {
  struct Case {
    const char* name;
    const char* key;
    const char* saved;  // "" for none
    bool levelSounds;   // the level's own put list (two entries) instead of the global one
    std::string plays;
    const char* savedAfter;
  };
  // The saved index names the entry to play now, and the one after it is saved. From 2 in a list
  // of three, the third clip plays and 0 is saved. The level's list has two entries, so 2 lies
  // past its end and counts as 0: its first entry, Put_3, plays and 1 is saved. Negative, too
  // large and unreadable values start at 0 in the same way.
  const std::vector<Case> cases = {
      {"pick, fresh save", "PickPuzzleSoundIndex", "", false, "Pick_1", "1"},
      {"pick from 2", "PickPuzzleSoundIndex", "2", false, "Pick_3", "0"},
      {"put from 2 of three", "PutPuzzleSoundIndex", "2", false, "Put_3", "0"},
      {"put from 2 of the level's two", "PutPuzzleSoundIndex", "2", true, "Put_3", "1"},
      {"negative saved index", "PutPuzzleSoundIndex", "-4", false, "Put_1", "1"},
      {"past the end", "PickPuzzleSoundIndex", "9", false, "Pick_1", "1"},
      {"not a number", "PickPuzzleSoundIndex", "\"x\"", false, "Pick_1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Written before the player starts, as an earlier run would have left it. The row without a
    // saved index comes first and each later row writes its own key, so no row depends on what
    // another left behind.
    if (*c.saved) engine::Preferences::SetString(c.key, c.saved);
    StartPlayer();
    if (c.levelSounds) CallEvent::Execute(TypeCallEventCommands::SetLevelSound, "", engine::Args::Of(GardenSounds()));
    if (std::string(c.key) == "PickPuzzleSoundIndex") {
      sound->SoundPickPuzzle();
    } else {
      sound->SoundPutPuzzle();
    }
    EXPECT_EQ(LastStarted(), c.plays);
    EXPECT_EQ(engine::Preferences::GetString(c.key), c.savedAfter);
  }
}

TEST_F(SoundPlayer, TheTogglesMuteEffectsAndMusicApartIncludingSourcesAddedLater) {
  StartPlayer();
  // Toggle 0 is the effects, 1 the music and 2 the vibration.
  CoreUiEvents::ChangeSettingsState(0, false);
  // Three at once: the pool of two grows by one, and the new source starts muted.
  sound->SoundPickPuzzle();
  sound->SoundPickPuzzle();
  sound->SoundPickPuzzle();
  ASSERT_EQ(sound->_audioSources.size(), 3u);
  for (auto& source : sound->_audioSources) EXPECT_TRUE(source.Get()->Mute());
  EXPECT_TRUE(sound->_audioSourceLevelSound.Get()->Mute());
  EXPECT_FALSE(sound->_audioSourceBackground.Get()->Mute()) << "music follows its own toggle";

  CoreUiEvents::ChangeSettingsState(1, false);
  EXPECT_TRUE(sound->_audioSourceBackground.Get()->Mute());
  // Turning the effects back on must not wake the music, which was switched off separately.
  CoreUiEvents::ChangeSettingsState(0, true);
  for (auto& source : sound->_audioSources) EXPECT_FALSE(source.Get()->Mute());
  EXPECT_TRUE(sound->_audioSourceBackground.Get()->Mute());
  CoreUiEvents::ChangeSettingsState(2, true);  // vibration: the sounds do not change
  EXPECT_TRUE(sound->_audioSourceBackground.Get()->Mute());
  EXPECT_FALSE(Game::Data::Settings::Music());

  // A new run starts muted from the saved settings.
  Restart();
  StartPlayer();
  EXPECT_TRUE(sound->_audioSourceBackground.Get()->Mute());
  // Effects were on again when the first run ended, so the two toggles are also saved apart.
  EXPECT_FALSE(sound->_audioSourceLevelSound.Get()->Mute());
}

TEST_F(SoundPlayer, TheLevelsCompletionClipLoopsUntilTheNextLevelStarts) {
  StartPlayer();
  CallEvent::Execute(TypeCallEventCommands::SetLevelSound, "", engine::Args::Of(GardenSounds()));
  CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, "");
  // One completion starts three sounds: the confetti, the next clip of the completion list and the
  // level's loop.
  EXPECT_EQ(Starts("Confetti"), 1);
  EXPECT_EQ(Starts("Complete_1"), 1);
  EXPECT_EQ(Starts("LevelLoop_1"), 1);
  // A second completion replaces the loop instead of adding one beside it.
  CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, "");
  EXPECT_EQ(Starts("Complete_2"), 1) << "the completion list rotated";
  // Counted from the second completion, 234 frames are still inside the 4 s clip, which lasts 240,
  // so only the two starts made by the completions are there. Twelve frames later the clip has
  // ended and started again. Had the first loop survived beside the second, two starts would have
  // been added instead of one.
  Seconds(3.9f);
  EXPECT_EQ(Starts("LevelLoop_1"), 2);
  Seconds(0.2f);
  EXPECT_EQ(Starts("LevelLoop_1"), 3) << "again, back to back, after its 4 s";
  Seconds(4.0f);
  EXPECT_EQ(Starts("LevelLoop_1"), 4);

  for (const char* code : {TypeCallEventCommands::StartLevel, TypeCallEventCommands::RestartLevel}) {
    SCOPED_TRACE(code);
    CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, "");
    // Taken after the completion has started the loop again, because the code of the previous pass
    // stopped it.
    const int loops = Starts("LevelLoop_1");
    CallEvent::Execute(code, "");
    EXPECT_FALSE(sound->_audioSourceLevelSound.Get()->IsPlaying());
    // More than two lengths of the clip, so a loop still waiting for its next round would show up
    // in the count.
    Seconds(9.0f);
    EXPECT_EQ(Starts("LevelLoop_1"), loops) << "stopped";
  }

  // A level without its own sounds: the global completion sound, no loop.
  ASSERT_EQ(SoundsOf("Levels/Sliced/ThreeParts"), nullptr);
  // The null has to replace the Garden's sounds, or the next completion would loop their clip.
  CallEvent::Execute(TypeCallEventCommands::SetLevelSound, "", engine::Args::Of(SoundsOf("Levels/Sliced/ThreeParts")));
  const int loops = Starts("LevelLoop_1");
  CallEvent::Execute(TypeCallEventCommands::PreCompleteLevel, "");
  Seconds(5.0f);
  EXPECT_EQ(Starts("LevelLoop_1"), loops);
  EXPECT_FALSE(sound->_audioSourceLevelSound.Get()->IsPlaying());
}

TEST_F(SoundPlayer, ThePlaylistHoldsOneTrackAtATimeAndContinuesAcrossRuns) {
  StartPlayer();
  // The track is loaded through Addressables and has started within these three frames.
  Step(3);
  EXPECT_EQ(LastStarted(), "Background_1");
  EXPECT_TRUE(engine::Addressables::IsLoaded("Sounds/Configs/Background_1"));
  EXPECT_FALSE(engine::Addressables::IsLoaded("Sounds/Configs/Background_2"));
  // The index moves on as soon as a track starts, so it already names the second one while the
  // first is playing.
  EXPECT_EQ(engine::Preferences::GetString("BackgroundMusicIndex"), "1");
  Seconds(24.1f);
  EXPECT_EQ(LastStarted(), "Background_2");
  EXPECT_FALSE(engine::Addressables::IsLoaded("Sounds/Configs/Background_1")) << "released after it played";
  // A single reference: one release after the track is enough to unload it.
  EXPECT_EQ(engine::Addressables::ReferenceCount("Sounds/Configs/Background_2"), 1);
  // The second track is the last of the list, so the index wraps to 0.
  EXPECT_EQ(engine::Preferences::GetString("BackgroundMusicIndex"), "0");

  engine::Preferences::Save();
  Restart();
  StartPlayer();
  Step(3);
  // The new run has a new backend whose list began empty, so this start belongs to it alone.
  EXPECT_EQ(Starts("Background_1"), 1) << "the rotation goes on where the last run left it";
}

TEST_F(SoundPlayer, MissingSoundsAreWarningsAndHoldNothing) {
  StartPlayer();
  Step(3);  // the shipped playlist's first track has started
  auto collection = std::make_shared<Data::Sound::SoundConfigCollection>();
  collection->_backgroundMusic = {engine::AssetReference("Sounds/Configs/NoSuchTrack")};
  // Replaces the shipped lists under the running player. The new collection has no pick sounds and
  // no confetti config, and its playlist names one asset that does not exist.
  sound->_soundCollection = collection;
  const int before = static_cast<int>(Started().size());
  sound->SoundPickPuzzle();  // an empty list: no config
  sound->SoundConfetti();
  // One warning for the empty pick list and one for the confetti config that is null.
  EXPECT_EQ(log.Count("QuelvarLog Warning  : No exist config to play"), 2);
  auto noClip = std::make_shared<Data::Sound::SoundConfig>();
  // The warning about a missing clip names the config by this identity.
  noClip->SetAssetIdentity("Sounds/Configs/Mute", "Mute");
  collection->_confettiConfig = noClip;
  sound->SoundConfetti();
  EXPECT_TRUE(log.Contains("No exist audioclip to play in Mute"));

  // Started by hand, because the playlist begun at start-up is still busy with its shipped track.
  engine::Task<void> playlist = sound->PlayBackgroundMusic();
  Step(3);
  // When no entry can be played the playlist has to end; going round again would retry the same
  // missing track without end.
  EXPECT_TRUE(playlist.IsCompleted());
  EXPECT_TRUE(log.Contains("No exist audioclip to play in "));
  EXPECT_FALSE(engine::Addressables::IsLoaded("Sounds/Configs/NoSuchTrack"));
  // Compared with the count taken before the faulty calls, since the shipped track had already
  // started by then.
  EXPECT_EQ(static_cast<int>(Started().size()), before) << "nothing played";
}

}  // namespace
