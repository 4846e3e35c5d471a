#include "shell/shell_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "shell/ads/ads_icon.hpp"
#include "shell/ads/interstitial_runner.hpp"
#include "shell/cycle/cycle_start.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_bootstrap_installer.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/levels/game_collections_installer.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"
#include "shell/sound/level_sound_config.hpp"
#include "shell/sound/sound_config_collection.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/stage_widget/sequence_progress.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"
#include "shell/stage_widget/sequence_progress_initialize.hpp"

void RegisterShellTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterDataAsset<Data::Collection::LevelsCollection>("LevelsCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleCollection>("RuleCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleQueueRepeatLevel>("RuleQueueRepeatLevel");
  TypeRegistry::RegisterComponent<Data::GameCollections>("GameCollections");
  TypeRegistry::RegisterComponent<Data::GameCollectionsInstaller>("GameCollectionsInstaller");
  TypeRegistry::RegisterComponent<Game::Ads::AdsIcon>("AdsIcon");
  TypeRegistry::RegisterDataAsset<Data::Sound::SoundConfig>("SoundConfig");
  TypeRegistry::RegisterDataAsset<Data::Sound::SoundConfigCollection>("SoundConfigCollection");
  TypeRegistry::RegisterDataAsset<Data::Sound::LevelSoundConfig>("LevelSoundConfig");
  TypeRegistry::RegisterComponent<Game::Sound::SoundManager>("SoundManager");
  TypeRegistry::RegisterComponent<Game::Ads::InterstitialRunner>("InterstitialRunner");
  TypeRegistry::RegisterComponent<Game::Bootstrap::GameBootstrap>("GameBootstrap");
  TypeRegistry::RegisterComponent<Game::Installer::GameBootstrapInstaller>("GameBootstrapInstaller");
  TypeRegistry::RegisterComponent<Game::Bootstrap::CycleStart>("CycleStart");
  TypeRegistry::RegisterDataAsset<GameModes::Sliced::Core::UI::SequenceProgressData>("SequenceProgressData");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Core::UI::SequenceProgress>("SequenceProgress");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Core::UI::SequenceProgressInitialize>("SequenceProgressInitialize");
}
