#pragma once
// The game started as the application starts it, headless: the start-up hooks, the first scene
// "PreLoader" with the project context's installers, the scriptable native library on the test's
// data folder (started by the game's own kit hook), the shipped content, a recording audio backend
// and URL opener. Restart() is a new run on the same data folder.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_layer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/framework_types.hpp"
#include "framework/managers/network.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/puzzle_types.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/fold_out/settings_button.hpp"
#include "shell/preloader.hpp"
#include "shell/shell_types.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/startup/game_startup.hpp"
#include "shell/startup/playable_watch.hpp"
#include "shell/screen/ui_events.hpp"
#include "tests/shell/support/kit_shell_fixture.hpp"
#include "tests/support/reference_image.hpp"

namespace shelltest {

class StartupFixture : public KitShellFixture {
 protected:
  StartupFixture() {
    firstScene_ = Preloader::kFirstScene;
    Restart();
  }
  ~StartupFixture() override {
    kit.reset();
    ResetStartupStatics();
  }

  static void ResetStartupStatics() {
    Quelvar::Core::CallEvent::CallEvent::ResetStatics();
    Game::Sound::SoundManager::ResetInstance();
    Singleton<>::ResetQuitting();
    Game::Bootstrap::GameBootstrap::ResetStatics();
    Preloader::ResetStatics();
    UIEvents::Reset();
    GameModes::Sliced::Core::UI::SettingsButton::Reset();
    GameModes::Touch::TouchController::IsTouch = true;
    Quelvar::Core::Network::Reset();
    engine::Log::SetEnabled(true);
  }

  void Restart() override {
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    ResetStartupStatics();
    KitShellFixture::Restart();
    progress.clear();
    Preloader::ChangeProgress.Add([this](float v) { progress.push_back({v, Frame()}); });
  }

  // A new run on an empty data folder (a fresh install), for table rows.
  void FreshRun() {
    Restart();
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) std::filesystem::remove_all(entry.path());
  }

  // A new run: the world boots into "PreLoader" with the library configured by `config`.
  void Boot(native::PublisherConfig config = testsupport::KitSession::FastConfig()) {
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    const std::string content = std::string(PUZZLE_SOURCE_DIR) + "/content";
    engine::SortingLayers::Of(World()).LoadFile(content + "/settings/sorting_layers.json");
    engine::TextEngine::Of(World()).SetSettings(engine::FontSettings::LoadFile(content + "/settings/fonts.json"));
    engine::DataLayerSettings data;
    data.contentRoot = contentRoot;
    engine::InstallDataLayer(World(), data);
    auto recording = std::make_unique<engine::RecordingAudioBackend>();
    audio = recording.get();
    engine::AudioSystem::Of(World()).SetBackend(std::move(recording));
    urls = std::make_shared<engine::RecordingUrlOpener>();
    World().App().urlOpener = urls;
    kit = std::make_unique<testsupport::KitSession>(World(), std::move(config), Dir());
    UseSteppedAdsClock();
    GameStartup::RegisterHooks(World());
    World().Boot();
  }

  int Frame() { return World().TimeData().frameCount; }
  engine::Scene* SceneNamed(const std::string& name) { return World().Scenes().GetSceneByName(name); }
  GameUIManager* Ui() { return Preloader::GameUIManager.get(); }
  bool PanelUp(const std::string& name) { return Ui() && Ui()->IsShowed(name); }
  // A level's picture is on screen, the mode's screen up, the loading screen gone and touch on.
  bool Playable() { return PlayableWatch::IsPlayable(World()); }
  // What Playable found, for failure messages.
  std::string PlayableText() {
    std::string t = std::string("manager ") + (Ui() ? "yes" : "no");
    if (Ui()) t += std::string(", loading shown ") + (Ui()->IsShowed(Preloader::kLoadingPanel) ? "yes" : "no") + ", loading loading " + (Ui()->IsLoading(Preloader::kLoadingPanel) ? "yes" : "no");
    t += std::string(", loading scene ") + (SceneNamed(Preloader::kLoadingPanel) ? "yes" : "no");
    t += std::string(", touch ") + (GameModes::Touch::TouchController::IsTouch ? "on" : "off");
    t += std::string(", picture ") + (PictureShown() ? "yes" : "no");
    t += std::string(", MenuSliced ") + (Ui() && Ui()->IsShowed("MenuSliced") ? "up" : "not up");
    return t;
  }
  bool PictureShown() {
    auto* level = World().FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
    GameModes::Sliced::Core::SlicedObject* picture = level ? level->CurrentSlicedObject() : nullptr;
    return picture && picture->GetGameObject().ActiveInHierarchy();
  }
  // Steps until `done` holds, at most `frames` frames; false when it never did.
  template <class F>
  bool StepUntil(F done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  std::vector<nlohmann::json> Analytics(const std::string& call = "") const { return kit->Analytics(call); }
  engine::RgbaImage Screenshot() { return engine::RenderSystem::Of(World()).RenderScreen().ToImage(); }
  std::string LogText() const {
    std::string text;
    for (const engine::LogEntry& e : log.Entries()) text += e.message + "\n";
    return text;
  }

  // The resource store's root: the shipped content unless a test lays out its own.
  std::string contentRoot = std::string(PUZZLE_SOURCE_DIR) + "/content/resources";

  struct Progress {
    float value;
    int frame;
  };
  std::vector<Progress> progress;
  engine::RecordingAudioBackend* audio = nullptr;
  std::shared_ptr<engine::RecordingUrlOpener> urls;
};

}  // namespace shelltest
