/*
 * Binds the shell's component and data asset classes, and the methods callable by name, to strings
 * in the engine's type registry. RegisterShellTypes is the single entry point: it registers most
 * types itself and then calls three file-local helpers for dialogs, screen parts and startup. The
 * strings are separate from the C++ names, so renaming a class leaves its key as it was, while
 * editing a string changes the key that stored data must use.
 */
#include "shell/shell_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "shell/ads/ads_icon.hpp"
#include "shell/ads/interstitial_runner.hpp"
#include "shell/cross_promo/cross_promo_start.hpp"
#include "shell/cross_promo/yorvo_promo_wrapper.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_bootstrap_installer.hpp"
#include "shell/dialogs/button_shake.hpp"
#include "shell/dialogs/rate_us_panel.hpp"
#include "shell/dialogs/support_button.hpp"
#include "shell/dialogs/support_panel.hpp"
#include "shell/fold_out/settings_button.hpp"
#include "shell/fold_out/settings_button_closer.hpp"
#include "shell/haptics/ui_controller.hpp"
#include "shell/haptics/vibrator.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/levels/game_collections_installer.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"
#include "shell/preloader.hpp"
#include "shell/screen/buttons_input_enabler.hpp"
#include "shell/screen/game_ui_installer.hpp"
#include "shell/screen/level_text.hpp"
#include "shell/screen/menu_sliced_panel.hpp"
#include "shell/screen/reset_button.hpp"
#include "shell/screen/skip_button.hpp"
#include "shell/screen_parts/camera_initialisation.hpp"
#include "shell/screen_parts/end_level_panel.hpp"
#include "shell/screen_parts/rotation.hpp"
#include "shell/screen_parts/ui_particle_manager.hpp"
#include "shell/screen_parts/ui_root.hpp"
#include "shell/sound/level_sound_config.hpp"
#include "shell/sound/sound_config_collection.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/stage_widget/sequence_progress.hpp"
#include "shell/stage_widget/sequence_progress_data.hpp"
#include "shell/stage_widget/sequence_progress_initialize.hpp"
#include "shell/startup/loading_screen_panel.hpp"
#include "shell/startup/preloader_input.hpp"

namespace {

// Registers the dialog components with the methods that can be reached by name. Each method is
// listed under the class that owns it, so "Close" can appear for both RateUsPanel and SupportPanel
// without a clash.
void RegisterDialogTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<ButtonShake>("ButtonShake");
  TypeRegistry::RegisterComponent<RateUsPanel>("RateUsPanel");
  TypeRegistry::RegisterMethod<RateUsPanel>("Rate", &RateUsPanel::Rate);
  TypeRegistry::RegisterMethod<RateUsPanel>("Close", &RateUsPanel::Close);
  // Five operations of this panel are exposed; a method added to the class stays unreachable by
  // name until it gets a line here.
  TypeRegistry::RegisterComponent<SupportPanel>("SupportPanel");
  TypeRegistry::RegisterMethod<SupportPanel>("Close", &SupportPanel::Close);
  TypeRegistry::RegisterMethod<SupportPanel>("Support", &SupportPanel::Support);
  TypeRegistry::RegisterMethod<SupportPanel>("PrivacyPolicy", &SupportPanel::PrivacyPolicy);
  TypeRegistry::RegisterMethod<SupportPanel>("WithdrawConsent", &SupportPanel::WithdrawConsent);
  TypeRegistry::RegisterMethod<SupportPanel>("InvokeVibration", &SupportPanel::InvokeVibration);
  TypeRegistry::RegisterComponent<SupportButton>("SupportButton");
  TypeRegistry::RegisterMethod<SupportButton>("OpenSupportScreen", &SupportButton::OpenSupportScreen);
}

// Registers the components used while the game loads.
void RegisterStartupTypes() {
  using engine::TypeRegistry;
  // This Preloader is the global class, whereas Game::Preloader on the next line is a namespace;
  // the two must not be mixed up when qualifying names.
  TypeRegistry::RegisterComponent<Preloader>("Preloader");
  TypeRegistry::RegisterComponent<Game::Preloader::PreloaderInput>("PreloaderInput");
  // UI here is a top-level namespace, distinct from GameModes::Sliced::Core::UI used further down.
  TypeRegistry::RegisterComponent<UI::LoadingScreenPanel>("LoadingScreenPanel");
  TypeRegistry::RegisterMethod<UI::LoadingScreenPanel>("Support", &UI::LoadingScreenPanel::Support);
}

// Registers the parts placed on the mode's screen. The FoldOut alias keeps the class with the long
// namespace apart from the framework's toggle of the same short name.
void RegisterScreenPartTypes() {
  using engine::TypeRegistry;
  using FoldOut = GameModes::Sliced::Core::UI::SettingsButton;
  // The framework's settings toggle already answers to "SettingsButton".
  TypeRegistry::RegisterComponent<FoldOut>("UI.SettingsButton");
  // Listed under FoldOut, so the name resolves on this class and not on the framework's toggle.
  TypeRegistry::RegisterMethod<FoldOut>("ShowSettings", &FoldOut::ShowSettings);
  TypeRegistry::RegisterComponent<SettingsButtonCloser>("SettingsButtonCloser");
  // Registration gives only the name; which fields are serialised is decided by each class's own
  // VisitFields.
  TypeRegistry::RegisterComponent<EndLevelPanel>("EndLevelPanel");
  TypeRegistry::RegisterComponent<UiParticleManager>("UiParticleManager");
  TypeRegistry::RegisterComponent<CameraInitialisation>("CameraInitialisation");
  TypeRegistry::RegisterComponent<Utilites::Rotation>("Rotation");
  // An empty marker still needs its key, or the name could not be resolved to a type.
  TypeRegistry::RegisterComponent<UIRoot>("UIRoot");
}

}  // namespace

// Keys leave out the C++ namespaces, so two classes with the same short name need different
// strings, as "UI.SettingsButton" shows.
void RegisterShellTypes() {
  using engine::TypeRegistry;
  // Data assets are registered through a different call from components: they hold shared data
  // such as collections and rules and are not attached to a game object.
  TypeRegistry::RegisterDataAsset<Data::Collection::LevelsCollection>("LevelsCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleCollection>("RuleCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleQueueRepeatLevel>("RuleQueueRepeatLevel");
  TypeRegistry::RegisterComponent<Data::GameCollections>("GameCollections");
  TypeRegistry::RegisterComponent<Data::GameCollectionsInstaller>("GameCollectionsInstaller");
  TypeRegistry::RegisterComponent<Game::Ads::AdsIcon>("AdsIcon");
  // SoundConfig is the element type that both sound assets below refer to, so it needs a key of
  // its own.
  TypeRegistry::RegisterDataAsset<Data::Sound::SoundConfig>("SoundConfig");
  TypeRegistry::RegisterDataAsset<Data::Sound::SoundConfigCollection>("SoundConfigCollection");
  TypeRegistry::RegisterDataAsset<Data::Sound::LevelSoundConfig>("LevelSoundConfig");
  // No methods are listed: other code calls the sounds through the instance, and level events
  // reach them through call events.
  TypeRegistry::RegisterComponent<Game::Sound::SoundManager>("SoundManager");
  TypeRegistry::RegisterComponent<Game::Ads::InterstitialRunner>("InterstitialRunner");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Core::YorvoPromoWrapper>("YorvoPromoWrapper");
  TypeRegistry::RegisterComponent<Game::Bootstrap::CrossPromoStart>("CrossPromoStart");
  TypeRegistry::RegisterComponent<GameUIInstaller>("GameUIInstaller");
  // The haptics demo: its buttons are wired to the Vibrator's operations in the scene.
  TypeRegistry::RegisterComponent<UIController>("UIController");
  // The returned registration is chained to add seven methods, doing for Vibrator what the
  // separate RegisterMethod calls do for the dialogs.
  TypeRegistry::RegisterComponent<Vibrator>("Vibrator")
      .Method("Selection", &Vibrator::Selection)
      .Method("ImpactLight", &Vibrator::ImpactLight)
      .Method("ImpactMedium", &Vibrator::ImpactMedium)
      .Method("ImpactHeavy", &Vibrator::ImpactHeavy)
      .Method("NotificationSuccess", &Vibrator::NotificationSuccess)
      .Method("NotificationWarning", &Vibrator::NotificationWarning)
      .Method("NotificationError", &Vibrator::NotificationError);
  TypeRegistry::RegisterComponent<Game::Ui::MenuSlicedPanel>("MenuSlicedPanel");
  TypeRegistry::RegisterComponent<Game::Ui::LevelText>("LevelText");
  TypeRegistry::RegisterComponent<Game::Ui::ResetButton>("ResetButton");
  // SkipButtonClick is not listed because the ad reward's callback calls it directly, not by name.
  TypeRegistry::RegisterComponent<Game::Ui::SkipButton>("SkipButton");
  TypeRegistry::RegisterComponent<Game::Ui::ButtonsInputEnabler>("ButtonsInputEnabler");
  TypeRegistry::RegisterComponent<Game::Bootstrap::GameBootstrap>("GameBootstrap");
  TypeRegistry::RegisterComponent<Game::Installer::GameBootstrapInstaller>("GameBootstrapInstaller");
  TypeRegistry::RegisterDataAsset<GameModes::Sliced::Core::UI::SequenceProgressData>("SequenceProgressData");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Core::UI::SequenceProgress>("SequenceProgress");
  TypeRegistry::RegisterComponent<GameModes::Sliced::Core::UI::SequenceProgressInitialize>("SequenceProgressInitialize");
  // The helpers have internal linkage and run only from here; a new group needs its own call, or
  // its types stay unregistered.
  RegisterDialogTypes();
  RegisterScreenPartTypes();
  RegisterStartupTypes();
}
