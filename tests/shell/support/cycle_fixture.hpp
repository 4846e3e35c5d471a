#pragma once
// The level cycle as the game runs it: the shell fixture with the kit on the scriptable native
// library, the data layer on the shipped content, a recording audio backend, and the scene
// "FixtureCycle" (its installers bind GameBootstrap and GameCollections, its start component starts
// records, sounds and the cycle). A tracer records the level codes and what was saved when each came.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/addressables.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sorting_layers.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/cycle/cycle_start.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_data_loader_resources.hpp"
#include "shell/cycle/game_scene_loader.hpp"
#include "shell/data/level.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/preloader.hpp"
#include "shell/shell_types.hpp"
#include "shell/sound/sound_manager.hpp"
#include "shell/type_call_event_commands.hpp"
#include "shell/screen/ui_events.hpp"
#include "tests/shell/support/kit_shell_fixture.hpp"

namespace shelltest {

inline void ResetCycleStatics() {
  Quelvar::Core::CallEvent::CallEvent::ResetStatics();
  Game::Sound::SoundManager::ResetInstance();
  Singleton<>::ResetQuitting();
  Game::Bootstrap::GameBootstrap::ResetStatics();
  Preloader::GameUIManager.reset();
  Preloader::GameBootstrap = {};
  UIEvents::Reset();
}

class CycleFixture : public KitShellFixture {
 protected:
  using CallEvent = Quelvar::Core::CallEvent::CallEvent;
  using GameBootstrap = Game::Bootstrap::GameBootstrap;
  using Loader = Game::Bootstrap::GameDataLoaderResources;

  CycleFixture() { Restart(); }
  ~CycleFixture() override {
    tracers.clear();
    kit.reset();
    ResetCycleStatics();
  }

  // A new run of the application on the same data folder: a new world, the kit started again.
  void Restart() override {
    tracers.clear();
    kit.reset();
    YorvoKitInternal::ResetKitStatics();
    ResetCycleStatics();
    KitShellFixture::Restart();
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    engine::SortingLayers::Of(World()).LoadFile(std::string(PUZZLE_SOURCE_DIR) + "/content/settings/sorting_layers.json");
    engine::InstallDataLayer(World(), engine::DataLayerSettings{contentRoot, "Scenes", ""});
    auto recording = std::make_unique<engine::RecordingAudioBackend>();
    audio = recording.get();
    engine::AudioSystem::Of(World()).SetBackend(std::move(recording));
    engine::Random::Shared().SetSeed(2024);
    World().Boot();
    modeSceneLoads = 0;
    World().Scenes().SceneLoaded.Add(engine::Event<engine::Scene*, engine::LoadSceneMode>::Handler(
        [this](engine::Scene* scene, engine::LoadSceneMode) { modeSceneLoads += scene->Name() == GameBootstrap::SLICED_GAME; }));
    trace.clear();
  }

  // Loads the cycle's scene with the kit already started (on `gameSettings`, the remote game
  // settings, when given), then steps until the first level's mode has been started.
  void StartCycle(const std::string& gameSettings = "", int maxFrames = 120) {
    StartKit(testsupport::KitSession::FastConfig(gameSettings));
    World().Scenes().LoadScene("FixtureCycle", engine::LoadSceneMode::Additive);
    start = World().FindObjectOfType<Game::Bootstrap::CycleStart>();
    ASSERT_NE(start, nullptr);
    for (int i = 0; i < maxFrames && !start->Started(); ++i) Step();
    ASSERT_TRUE(start->Started()) << "the start component never started the cycle";
    bootstrap = start->Bootstrap();
    ASSERT_NE(bootstrap, nullptr);
    for (const char* code : {TypeCallEventCommands::StartLevel, TypeCallEventCommands::SetLevelSound,
                             TypeCallEventCommands::PreCompleteLevel, TypeCallEventCommands::MoveNextLevel}) {
      auto tracer = std::make_shared<CallEvent>();
      tracer->Init(code, CallEvent::PlainAction([this, code] { OnCode(code); }));
      tracers.push_back(tracer);
    }
    for (int i = 0; i < maxFrames && !bootstrap->CurrentGameMode(); ++i) Step();
  }

  // The cycle on a collection of these level addresses, without the fixture scene: the kit, the
  // records, the call-event registry and a GameBootstrap of its own, as the start component makes
  // them; then steps until the first level's mode has been started (or `frames` have passed).
  std::shared_ptr<::Data::Collection::LevelsCollection> StartCycleWith(const std::vector<std::string>& addresses, int frames = 30) {
    auto collection = std::make_shared<::Data::Collection::LevelsCollection>();
    for (const std::string& address : addresses) collection->_levels.emplace_back(address);
    StartKit();
    World().CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>()->MainConstruct();
    Game::Data::Player::Init();
    Game::Data::Settings::Init();
    Preloader::GameUIManager = std::make_shared<::GameUIManager>();
    bootstrap = World().CreateGameObject("GameBootstrap")->AddComponent<GameBootstrap>();
    Preloader::GameBootstrap = bootstrap;
    bootstrap->Init(collection);
    for (int i = 0; i < frames && !bootstrap->CurrentGameMode(); ++i) Step();
    return collection;
  }

  // What each code found when it came: the code and the level number saved in the "Player" file.
  struct Traced {
    std::string code;
    int savedLevel;
  };
  void OnCode(const std::string& code) {
    const std::string text = Read("FileData/Player.json");
    const int saved = text.empty() ? -1 : nlohmann::json::parse(text).value("_level", -1);
    trace.push_back({code, saved});
  }
  int Count(const std::string& code) const {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const Traced& t) { return t.code == code; }));
  }

  Loader& Data() { return bootstrap->DataLoader(); }
  // The address of a loaded level asset ("" for none).
  static std::string AddressOf(const std::shared_ptr<::Data::Level::Level>& level) { return level ? level->AssetPath() : ""; }
  GameModes::Sliced::Core::SlicedObject* Picture() {
    auto* controller = World().FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
    return controller ? controller->CurrentSlicedObject() : nullptr;
  }

  // Completes the picture with the finger: once the parts have come in, every part dragged to its place.
  void CompletePicture() {
    Step(60);
    GameModes::Sliced::Core::SlicedObject* picture = Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(engine::Camera::Main(), nullptr);
    devtools::DragDriver driver(World());
    for (const auto& triple : *picture->ItemControllers()) {
      if (!triple.View || triple.Model->IsCompleted.Value()) continue;
      engine::Transform* parent = triple.View->GetTransform().Parent();
      const engine::Vector3 place = parent ? parent->TransformPoint(triple.Model->EndPosition) : triple.Model->EndPosition;
      // The held part rides above the finger: the finger goes to the place, then lower by the
      // part's offset from it, twice (the offset follows the drag).
      engine::GameObject& part = triple.View->GetGameObject();
      devtools::DragResult r = driver.PressObject(&part);
      engine::Vector3 finger = place;
      for (int move = 0; move < 3 && r.Ok(); ++move) {
        r = driver.MoveToWorld(finger);
        if (r.Ok()) r = driver.Hold(20);
        const engine::Vector3 at = part.GetTransform().Position();
        finger = finger + engine::Vector3{place.x - at.x, place.y - at.y, 0};
      }
      if (r.Ok()) r = driver.Release();
      ASSERT_TRUE(r.Ok()) << r.failure;
      Step(20);
      EXPECT_TRUE(triple.Model->IsCompleted.Value()) << part.Name() << " did not land on its place: at "
                                                       << part.GetTransform().Position().x << ", " << part.GetTransform().Position().y
                                                       << ", place " << place.x << ", " << place.y;
    }
  }
  // Raises "MoveNextLevel" as the Next button does.
  void PressNext() { CallEvent::Execute(TypeCallEventCommands::MoveNextLevel, ""); }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

  std::vector<nlohmann::json> Analytics(const std::string& call) const { return kit->Analytics(call); }

  std::string contentRoot = std::string(PUZZLE_SOURCE_DIR) + "/content/resources";
  Game::Bootstrap::CycleStart* start = nullptr;
  GameBootstrap* bootstrap = nullptr;
  engine::RecordingAudioBackend* audio = nullptr;
  int modeSceneLoads = 0;
  std::vector<Traced> trace;
  std::vector<std::shared_ptr<CallEvent>> tracers;
};

}  // namespace shelltest
