#pragma once
// The fixture of the puzzle-mode tests: a world with the project's sorting layers, the content of the
// game, a camera (540 x 960 pixels, 96 per unit), the command queue, the effect spawner (the one of the
// mode scene "SlicedGame", with its effect table) and the touch controller of the mode scene, the simulated vibrator with haptics on, and a fresh kit. Pictures are loaded from the
// shipped fixtures and built as a level start builds them; frames step at 60 per second; every touch
// is a finger of devtools::DragDriver, so it passes through the engine's input phases, and a drop
// is a drag that carries the part until it rests at the release point (within 1e-5 units), then lifts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/storage/files.hpp"
#include "kit/managers/remote_config_manager.hpp"
#include "kit/kit_statics.hpp"
#include "native/android/android_device.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/util/singleton.hpp"
#include "puzzle/part/base_mode_item_controller.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/effects/effect_manager.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/shell_types.hpp"
#include "shell/haptics/android_vibration.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "framework/call_event/call_event.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/records/player.hpp"
#include "shell/preloader.hpp"
#include "shell/screen/ui_events.hpp"
#include "shell/ads/yorvo_kit_ads_manager.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "shell/sound/sound_manager.hpp"

namespace gametest {

using GameModes::BaseMode::BaseModeItemController;
using GameModes::Sliced::Core::ItemModel;
using GameModes::Sliced::Core::ItemTriple;
using GameModes::Sliced::Core::ItemView;
using GameModes::Sliced::Core::SlicedModeData;
using GameModes::Sliced::Core::SlicedObject;
using GameModes::Sliced::Core::SlicedObjectLoader;

constexpr float kDt = 1.0f / 60.0f;

inline std::string ContentDir() { return std::string(PUZZLE_SOURCE_DIR) + "/content"; }

// Resets the process-wide switches the puzzle and its neighbours keep, before and after each test.
inline void ResetGameStatics() {
  YorvoKitInternal::ResetKitStatics();
  Quelvar::Core::CallEvent::CallEvent::ResetStatics();
  Game::Data::Player::Reset();
  Game::Ads::YorvoKitAdsManager::Reset();
  UIEvents::Reset();
  Preloader::GameUIManager.reset();
  Quivra::AndroidVibration::Reset();
  Quivra::VibroManager::Reset();
  Singleton<>::ResetQuitting();
  GameModes::Touch::TouchController::IsTouch = true;
}

// Registration and the world's settings, without any scene object.
class GameWorldTest : public ::testing::Test {
 protected:
  GameWorldTest() {
    engine::Log::SetConsoleOutput(false);
    ResetGameStatics();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::SortingLayers::Of(world).LoadFile(ContentDir() + "/settings/sorting_layers.json");
    engine::ResourceStore::Current().SetContentRoot(ContentDir() + "/resources");
  }
  ~GameWorldTest() override { ResetGameStatics(); }

  void Step(int frames = 1, float dt = kDt) { world.StepFrames(frames, dt); }
  // The remote game settings as if the publisher had delivered them.
  static void RemoteGameSettings(const std::string& fields) {
    YorvoKitInternal::RemoteConfigManager::Instance().ConfigInitialized(R"({"game_settings":{)" + fields + "}}");
  }
  static int LayerId(const char* name) { return engine::SortingLayer::NameToID(name); }

  // The real sound player with one clip per sound ("pick", "put", ...), heard through the recording
  // audio backend; installed on first use.
  int Played(const std::string& clip) {
    if (!soundBackend_) {
      auto recording = std::make_unique<engine::RecordingAudioBackend>();
      soundBackend_ = recording.get();
      engine::AudioSystem::Of(world).SetBackend(std::move(recording));
      auto named = [](const char* name) {
        auto config = std::make_shared<Data::Sound::SoundConfig>();
        config->_audioClip = std::make_shared<engine::AudioClip>(std::vector<float>(100, 0.0f), 1, 8000);
        config->_audioClip->SetAssetIdentity(std::string("Sounds/") + name, name);
        return config;
      };
      auto collection = std::make_shared<Data::Sound::SoundConfigCollection>();
      collection->_pickPuzzleConfig = {named("pick")};
      collection->_putPuzzleConfig = {named("put")};
      collection->_soundClickConfig = named("click");
      Game::Sound::SoundManager::Instance()->_soundCollection = collection;
    }
    std::vector<std::string> started = soundBackend_->StartedClips();
    return static_cast<int>(std::count(started.begin(), started.end(), clip));
  }
  // The player's record in memory only (these worlds have no data folder to save it in).
  static void SetPlayer(int level, bool rateUs) {
    Game::Data::Player::playerInfo = Game::Data::Player::PlayerInfo{level, level > 0, rateUs};
  }

  engine::ScopedLogCapture log;
  engine::World world;

 private:
  engine::RecordingAudioBackend* soundBackend_ = nullptr;
};

// Drops land within 1e-5 units of their release points: the placement tests release as little as a
// ten-thousandth of a unit inside or outside a reach.
inline devtools::DragDriver::Settings DropSettings() {
  devtools::DragDriver::Settings settings;
  settings.frameSeconds = kDt;
  settings.tolerance = 1e-5f;
  return settings;
}

class PictureTest : public GameWorldTest {
 protected:
  PictureTest() {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    commands = engine::GameObject::Create("Commands")->AddComponent<Core::CommandPattern::CommandManager>();
    effects = AdoptFromScene("SlicedGame", "EffectManager")->GetComponent<SlicedGameMode::Effects::EffectManager>();
    touch = engine::GameObject::Create("Touch")->AddComponent<GameModes::Touch::TouchController>();
    Quivra::VibroManager::ChangeState(true);
    mode = engine::Resources::Load<SlicedModeData>("Data/SlicedModeData");
  }

  // A root object of a fixture scene file, read and put into the world.
  engine::GameObject* AdoptFromScene(const std::string& scene, const std::string& object) {
    const std::string file = ContentDir() + "/resources/Scenes/" + scene + ".scene";
    auto text = engine::Files::ReadAllText(file);
    auto json = text ? engine::Json::Parse(*text) : std::nullopt;
    std::vector<std::string> errors;
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    if (json) roots = engine::ObjectFile::ReadScene(world, *json, file, errors);
    for (auto& root : roots) {
      if (root->Name() == object) return world.Adopt(std::move(root), nullptr);
    }
    ADD_FAILURE() << "no object " << object << " in " << file << (errors.empty() ? "" : ": " + errors.front());
    return engine::GameObject::Create(object);
  }

  // Loads a fixture picture, builds it as a level start does (hidden, shown a frame later) and lets
  // its parts bounce in fully.
  SlicedObject* Load(const std::string& level) {
    auto prefab = SlicedObjectLoader::Load("Levels/Fixtures/" + level);
    EXPECT_TRUE(prefab) << "the fixture " << level << " is refused";
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->SetActive(false);
    picture = copy->GetComponent<SlicedObject>();
    picture->Init(effects, mode).Forget();
    Step(46);
    return picture;
  }

  const ItemTriple& Triple(const std::string& part) const {
    for (const ItemTriple& t : *picture->ItemControllers()) {
      if (t.View && t.View->Name() == part) return t;
    }
    ADD_FAILURE() << "no part " << part;
    static ItemTriple none;
    return none;
  }
  ItemView& View(const std::string& part) const { return *Triple(part).View; }
  ItemModel& Model(const std::string& part) const { return *Triple(part).Model; }
  BaseModeItemController& Controller(const std::string& part) const {
    return static_cast<BaseModeItemController&>(*Triple(part).Controller);
  }
  engine::Transform& PartTransform(const std::string& part) const { return View(part).GetTransform(); }
  engine::Vector3 WorldOf(const std::string& part) const { return PartTransform(part).Position(); }
  engine::Vector3 LocalOf(const std::string& part) const { return PartTransform(part).LocalPosition(); }
  float ScaleOf(const std::string& part) const { return PartTransform(part).LocalScale().x; }
  int LayerOf(const std::string& part) const { return View(part).SpriteRenderer()->SortingLayerID(); }
  int OrderOf(const std::string& part) const { return View(part).SortingOrder(); }

  // The screen point (pixels) over a world point.
  engine::Vector2 Screen(engine::Vector3 world) const {
    engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  engine::GameObject* Part(const std::string& part) const { return &View(part).GetGameObject(); }
  // A finger down on the part's collider: it is picked up in that frame.
  void Pick(const std::string& part) { Expect(drag.PressObject(Part(part))); }
  // The finger (on the part already, or put down on it) carries the part until it rests at the world
  // point's x and y, and lifts there.
  void DropAt(const std::string& part, engine::Vector3 at) { Expect(drag.DragTo(Part(part), at)); }
  static void Expect(const devtools::DragResult& r) { EXPECT_TRUE(r.Ok()) << r.failure; }

  int Vibrations() const { return static_cast<int>(device.Vibrations().size()); }
  // Every vibration so far was the light impact (compared with one asked for directly).
  bool AllVibrationsAreLightImpacts() {
    auto got = device.Vibrations();
    device.ClearRecords();
    Quivra::VibroManager::Impact(Quivra::ImpactFeedback::Light);
    auto light = device.Vibrations();
    device.ClearRecords();
    if (light.size() != 1) return false;
    for (const auto& v : got) {
      if (v.kind != light[0].kind || v.timings != light[0].timings || v.amplitudes != light[0].amplitudes) return false;
    }
    return true;
  }

  native::AndroidDevice device;
  devtools::DragDriver drag{world, DropSettings()};
  engine::Camera* camera = nullptr;
  Core::CommandPattern::CommandManager* commands = nullptr;
  SlicedGameMode::Effects::EffectManager* effects = nullptr;
  GameModes::Touch::TouchController* touch = nullptr;
  std::shared_ptr<SlicedModeData> mode;
  SlicedObject* picture = nullptr;
};

}  // namespace gametest
