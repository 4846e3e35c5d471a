#pragma once
// The level cycle as the game runs it: the game's start-up (its hooks, the project context, the
// publisher kit on the scriptable native library started by the game's own kit hook, the Preloader's
// phases) on the shipped content, a recording audio backend, and the first scene "FixtureCycle": the
// scene "PreLoader" with one installer more, which binds the fixture's GameCollections. A tracer
// records the level codes and what was saved when each came.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/addressables.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/cycle/game_data_loader_resources.hpp"
#include "shell/cycle/game_scene_loader.hpp"
#include "shell/data/level.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/type_call_event_commands.hpp"
#include "tests/shell/support/startup_fixture.hpp"

namespace shelltest {

// The fixture collection's levels, in its order.
constexpr const char* kThreeParts = "Levels/Sliced/ThreeParts";
constexpr const char* kGarden = "Levels/Sliced/Garden";
constexpr const char* kStaged = "Levels/Sliced/Staged";

class CycleFixture : public StartupFixture {
 protected:
  using CallEvent = Quelvar::Core::CallEvent::CallEvent;
  using GameBootstrap = Game::Bootstrap::GameBootstrap;
  using Loader = Game::Bootstrap::GameDataLoaderResources;

  static constexpr const char* kFixtureScene = "FixtureCycle";

  CycleFixture() {
    firstScene_ = kFixtureScene;
    Restart();
  }
  ~CycleFixture() override { tracers.clear(); }

  // A new run of the application on the same data folder: a new world, not booted yet.
  void Restart() override {
    tracers.clear();
    StartupFixture::Restart();
    bootstrap = nullptr;
    projectInitialised = false;
    modeSceneLoads = 0;
    trace.clear();
  }

  // Starts the game into the first scene (on `gameSettings`, the remote game settings, when given),
  // then steps until the first level's mode has been started.
  void StartCycle(const std::string& gameSettings = "", int maxFrames = 120) {
    ASSERT_NO_FATAL_FAILURE(StartUp(gameSettings, {}));
    for (int i = 0; i < maxFrames && !bootstrap->CurrentGameMode(); ++i) Step();
  }

  // The cycle on a collection of these level addresses through the same start-up: the first scene's
  // GameCollections holds this collection alone (in both its roles) when the project phase reads it.
  // Steps until the first level's mode has been started (or `frames` have passed after the project
  // phase).
  std::shared_ptr<::Data::Collection::LevelsCollection> StartCycleWith(const std::vector<std::string>& addresses, int frames = 30) {
    auto collection = std::make_shared<::Data::Collection::LevelsCollection>();
    for (const std::string& address : addresses) collection->_levels.emplace_back(address);
    StartUp("", [collection](::Data::GameCollections& collections) {
      collections._levelCollectionsData = {collection};
      collections.TestLevelCollectionWithoutMagnet_ = collection;
    });
    for (int i = 0; bootstrap && i < frames && !bootstrap->CurrentGameMode(); ++i) Step();
    return collection;
  }

  // Boots the world into the first scene as the application does and steps through the kit wait
  // until the project phase has run (the call-event registry built, the cycle started). `choose`, when
  // given, edits the GameCollections the Preloader was handed before that phase reads it.
  void StartUp(const std::string& gameSettings, const std::function<void(::Data::GameCollections&)>& choose, int maxFrames = 120) {
    engine::Random::Shared().SetSeed(2024);
    World().Scenes().SceneLoaded.Add(engine::Event<engine::Scene*, engine::LoadSceneMode>::Handler(
        [this](engine::Scene* scene, engine::LoadSceneMode) { modeSceneLoads += scene->Name() == GameBootstrap::SLICED_GAME; }));
    // Raised right after the project phase: the registry stands, no level code has come yet.
    Preloader::OnStartLoadGame.Add([this] {
      projectInitialised = true;
      AddTracers();
    });
    Boot(testsupport::KitSession::FastConfig(gameSettings));
    Preloader* preloader = World().FindObjectOfType<Preloader>();
    ASSERT_NE(preloader, nullptr) << "the first scene holds no Preloader";
    if (choose) {
      ::Data::GameCollections* collections = preloader->_gameCollections.Get();
      ASSERT_NE(collections, nullptr) << "no GameCollections was bound";
      choose(*collections);
    }
    for (int i = 0; i < maxFrames && !projectInitialised; ++i) Step();
    ASSERT_TRUE(projectInitialised) << "start-up never reached the end of its project phase";
    bootstrap = Preloader::GameBootstrap.Get();
    ASSERT_NE(bootstrap, nullptr);
  }

  void AddTracers() {
    for (const char* code : {TypeCallEventCommands::StartLevel, TypeCallEventCommands::SetLevelSound,
                             TypeCallEventCommands::PreCompleteLevel, TypeCallEventCommands::MoveNextLevel}) {
      auto tracer = std::make_shared<CallEvent>();
      tracer->Init(code, CallEvent::PlainAction([this, code] { OnCode(code); }));
      tracers.push_back(tracer);
    }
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

  GameBootstrap* bootstrap = nullptr;
  bool projectInitialised = false;
  int modeSceneLoads = 0;
  std::vector<Traced> trace;
  std::vector<std::shared_ptr<CallEvent>> tracers;
};

}  // namespace shelltest
