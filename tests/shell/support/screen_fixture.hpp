#pragma once
// A game screen for dialog and fold-out tests: the kit on the scriptable library, the shipped content
// (panel scenes, sprites, clips, sounds), the shipped sound player heard through the recording audio
// backend, a simulated Android device for haptics (vibration on), the call-event registry, a main
// camera and the game's panel manager published where the dialogs look for it. Taps go through the
// input phase and the UI event system (devtools::DragDriver).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_informer.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/framework_types.hpp"
#include "native/android/android_device.hpp"
#include "puzzle/puzzle_types.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "shell/dialogs/privacy_policy.hpp"
#include "shell/fold_out/settings_button.hpp"
#include "shell/screen/game_ui_manager.hpp"
#include "shell/preloader.hpp"
#include "shell/shell_types.hpp"
#include "shell/sound/sound_manager.hpp"
#include "tests/shell/support/kit_shell_fixture.hpp"
#include "tests/support/reference_image.hpp"

namespace shelltest {

class ScreenFixture : public KitShellFixture {
 protected:
  ScreenFixture() { Restart(); }
  ~ScreenFixture() override {
    driver.reset();
    ui.reset();
    device.reset();
    ResetScreenStatics();
  }

  void Restart() override {
    // Everything that hooks the old world goes before it.
    driver.reset();
    ui.reset();
    device.reset();
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    ResetScreenStatics();
    KitShellFixture::Restart();
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::InstallDataLayer(World(), engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
    auto recording = std::make_unique<engine::RecordingAudioBackend>();
    audio = recording.get();
    engine::AudioSystem::Of(World()).SetBackend(std::move(recording));
    urls = std::make_shared<engine::RecordingUrlOpener>();
    World().App().urlOpener = urls;
    auto* registry = World().CreateGameObject("CallEventMaintenance");
    registry->AddComponent<Quelvar::Core::CallEvent::CallEventInformer>();
    registry->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
    auto* camera = World().CreateGameObject("Main Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    ui = std::make_shared<GameUIManager>(World());
    Preloader::GameUIManager = ui;
    driver = std::make_unique<devtools::DragDriver>(World());
  }

  // The shipped sound player, started as start-up starts it, and haptics on over a device that can
  // vibrate, the vibration setting on.
  void StartSoundAndHaptics() {
    Game::Data::Player::Init();
    Game::Data::Settings::Init();
    auto prefab = engine::Resources::Load<engine::Prefab>("Sounds/SoundManager");
    ASSERT_NE(prefab, nullptr);
    engine::Instantiate(prefab);
    Game::Sound::SoundManager::Instance()->Init();
    device = std::make_unique<native::AndroidDevice>(native::AndroidDevice::Options{.apiLevel = 26});
    // The vibration setting on (it starts off), as the toggle would set it.
    Game::Data::Settings::OnSettingsChanged(2, true);
    ASSERT_TRUE(Quivra::VibroManager::IsActive());
  }

  static void ResetScreenStatics() {
    Quelvar::Core::CallEvent::CallEvent::ResetStatics();
    Game::Sound::SoundManager::ResetInstance();
    Game::Sound::SoundManager::ResetQuitting();
    GameModes::Sliced::Core::UI::SettingsButton::Reset();
    GameModes::Touch::TouchController::IsTouch = true;
    PrivacyPolicy::Reset();
    Preloader::GameUIManager.reset();
  }

  // Steps until the panel shows (at most two seconds).
  bool ShowPanel(const std::string& name, bool hideOthers = false) {
    ui->ShowUiPanel(name, hideOthers);
    for (int i = 0; i < 120 && !ui->IsShowed(name); ++i) Step();
    Step();
    if (!ui->IsShowed(name)) ADD_FAILURE() << name << " never showed; the log:\n" << LogText();
    return ui->IsShowed(name);
  }
  std::string LogText() const {
    std::string text;
    for (const engine::LogEntry& e : log.Entries()) text += e.message + "\n";
    return text;
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

  // The object at that path under the root objects of the named scene, or nullptr.
  engine::GameObject* Find(const std::string& sceneName, const std::string& path) {
    engine::Scene* scene = World().Scenes().GetSceneByName(sceneName);
    if (!scene) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (engine::GameObject* root : scene->RootObjects()) {
      if (root->Name() != rootName) continue;
      if (slash == std::string::npos) return root;
      engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
      return t ? &t->GetGameObject() : nullptr;
    }
    return nullptr;
  }
  // A finger taps the middle of the object's rectangle as drawn.
  devtools::DragResult Tap(engine::GameObject* object) {
    if (!object) return {"no such object"};
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return {object->Name() + " has no rectangle"};
    const engine::Rect r = rect->ScreenRect();
    return driver->Tap({r.x + r.width / 2, r.y + r.height / 2});
  }

  int Clicks() const {
    auto started = audio->StartedClips();
    return static_cast<int>(std::count(started.begin(), started.end(), std::string("Click")));
  }
  // Light impacts on the device since its records were last cleared (API 26: 20 ms at 30).
  int Impacts(std::int64_t ms, std::int32_t amplitude) const {
    int n = 0;
    for (const auto& v : device->Vibrations()) {
      if (v.timings == std::vector<std::int64_t>{ms} && v.amplitudes == std::vector<std::int32_t>{amplitude}) ++n;
    }
    return n;
  }
  int LightImpacts() const { return Impacts(20, 30); }
  int MediumImpacts() const { return Impacts(50, 45); }
  engine::RgbaImage Screenshot() { return engine::RenderSystem::Of(World()).RenderScreen().ToImage(); }

  engine::RecordingAudioBackend* audio = nullptr;
  std::shared_ptr<engine::RecordingUrlOpener> urls;
  std::shared_ptr<GameUIManager> ui;
  std::unique_ptr<devtools::DragDriver> driver;
  std::unique_ptr<native::AndroidDevice> device;
};

}  // namespace shelltest
