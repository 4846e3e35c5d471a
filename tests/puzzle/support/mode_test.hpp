#pragma once
// The fixture of the game-mode tests: the world of the puzzle tests with the data layer, a call-event
// registry whose tracer records every level code in order, and a fixture scene loaded by name, so the
// level plays through the mode scene "SlicedGame" as the game plays it (the scene's launcher stands in
// for start-up and the level cycle). Frames step at 60 per second; touches are fingers of
// devtools::DragDriver, through the engine's input phases.

#include <string>
#include <vector>

#include "engine/assets/data_layer.hpp"
#include "engine/core/scene_manager.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "puzzle/dev/sliced_mode_test_launcher.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/mode/sliced_mode_bootstrap.hpp"
#include "puzzle/stages/sequence_system.hpp"
#include "engine/core/clock.hpp"
#include "kit/managers/ads_manager.hpp"
#include "tests/puzzle/support/picture_test.hpp"
#include "tests/puzzle/support/recording_ui_manager.hpp"
#include "tests/support/kit_session.hpp"

namespace gametest {

class ModeTest : public GameWorldTest {
 public:
  ModeTest() {
    engine::InstallDataLayer(world, engine::DataLayerSettings{ContentDir() + "/resources"});
    world.Boot();
    auto* registry = world.CreateGameObject("CallEventMaintenance")->AddComponent<Quelvar::Core::CallEvent::CallEventMaintenance>();
    registry->MainConstruct();
    for (const char* code : {"StartLevel", "PreCompleteLevel", "CompleteLevel", "MoveNextLevel", "RestartLevel"}) {
      auto tracer = std::make_shared<Quelvar::Core::CallEvent::CallEvent>();
      tracer->Init(code, Quelvar::Core::CallEvent::CallEvent::PlainAction([this, code] { OnCode(code); }));
      tracers.push_back(tracer);
    }
    Quivra::VibroManager::ChangeState(true);
    // The kit on the simulated library: no interstitial ready until a test offers one; a shown ad
    // closes kAdCloseFrames frames after it opened.
    native::PublisherConfig config = testsupport::KitSession::FastConfig();
    config.adCloseFrames = kAdCloseFrames;
    kit = std::make_unique<testsupport::KitSession>(world, config);
    YorvoKitInternal::AdsManager::Instance().SetClock(adsClock);
    kit->Start([this] { GameWorldTest::Step(); });
    kit->Library().Refuse("isInterstitialAvailable");
    SetPlayer(0, false);
    // The fixture's launcher takes the published manager.
    ui = std::make_shared<RecordingUiManager>(world);
    Preloader::GameUIManager = ui;
  }
  ~ModeTest() override { kit.reset(); }

  static constexpr int kAdCloseFrames = 40;
  // The kit's interstitials are ready (and let through: the player has closed the rate-us dialog) or not.
  void ShowInterstitials(bool ready) {
    if (ready) {
      kit->Library().Restore("isInterstitialAvailable");
      SetPlayer(Game::Data::Player::Level(), true);
    } else {
      kit->Library().Refuse("isInterstitialAvailable");
    }
    adsClock->Advance(1.0);  // past the kit's half-second answer cache
    kit->Library().ClearCalls();
  }
  // How often the stage interstitial was asked for since the last ShowInterstitials.
  int LevelSequenceRequests() {
    int n = 0;
    for (const auto& call : kit->Library().CallsOf("isInterstitialAvailable")) n += call.args.Get<std::string>(0) == "ad_interstitial_levelSequence";
    return n;
  }
  // Lets every shown ad close.
  void CloseShownAds() { GameWorldTest::Step(kAdCloseFrames + 1); }
  // The level names the completion reports carried to the kit's analytics, in order.
  std::vector<std::string> CompletedLevels() {
    std::vector<std::string> names;
    for (const auto& line : kit->Analytics("trackLevelCompleted")) names.push_back(line["tag"]);
    return names;
  }

  // Loads the fixture scene (its launcher starts the level) and lets the parts bounce in.
  void Play(const std::string& scene, int frames = 46) {
    world.Scenes().LoadScene(scene, engine::LoadSceneMode::Additive);
    launcher = world.FindObjectOfType<GameModes::Test::SlicedModeTestLauncher>();
    ASSERT_TRUE(launcher);
    camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    Step(frames);
  }

  // What each code found when it was raised.
  virtual void OnCode(const std::string& code) { trace.push_back(code); }

  GameModes::Sliced::Core::SlicedLevelInitialize& Controller() {
    return *world.FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
  }
  SlicedObject* Picture() { return Controller().CurrentSlicedObject(); }
  RecordingUiManager& Ui() const { return *ui; }

  const ItemTriple& Triple(const std::string& part) {
    if (SlicedObject* p = Picture()) {
      for (const ItemTriple& t : *p->ItemControllers()) {
        if (t.View && t.View->Name() == part) return t;
      }
    }
    ADD_FAILURE() << "no part " << part;
    static ItemTriple none;
    return none;
  }
  ItemView& View(const std::string& part) { return *Triple(part).View; }
  ItemModel& Model(const std::string& part) { return *Triple(part).Model; }
  engine::Vector3 WorldOf(const std::string& part) { return View(part).GetTransform().Position(); }
  float ScaleOf(const std::string& part) { return View(part).GetTransform().LocalScale().x; }

  engine::Vector2 Screen(engine::Vector3 w) const {
    engine::Vector3 s = camera->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  engine::GameObject* Part(const std::string& part) { return &View(part).GetGameObject(); }
  static void Expect(const devtools::DragResult& r) { EXPECT_TRUE(r.Ok()) << r.failure; }

  // Drags the part onto its place and lifts the finger there; the magnet move then lands it. The
  // lift is the first of `settle` frames.
  void Place(const std::string& part, int settle = 12) {
    engine::Transform* parent = View(part).GetTransform().Parent();
    const engine::Vector3 place = Model(part).EndPosition;
    Expect(drag.DragTo(Part(part), parent ? parent->TransformPoint(place) : place));
    Step(settle - 1);
  }
  // Touches the part and holds it (the drag goes on).
  void Pick(const std::string& part) { Expect(drag.PressObject(Part(part))); }

  int Vibrations() const { return static_cast<int>(device.Vibrations().size()); }
  int Count(const std::string& code) const { return static_cast<int>(std::count(trace.begin(), trace.end(), code)); }

  native::AndroidDevice device;
  devtools::DragDriver drag{world, DropSettings()};
  std::shared_ptr<engine::ManualClock> adsClock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<testsupport::KitSession> kit;
  std::vector<std::shared_ptr<Quelvar::Core::CallEvent::CallEvent>> tracers;
  std::vector<std::string> trace;
  std::shared_ptr<RecordingUiManager> ui;
  GameModes::Test::SlicedModeTestLauncher* launcher = nullptr;
  engine::Camera* camera = nullptr;
};

// A mode test whose trace also says, at "CompleteLevel", how many levels the analytics reported and
// how many vibrations the end played since "PreCompleteLevel".
class VictoryTraceTest : public ModeTest {
 public:
  void OnCode(const std::string& code) override {
    if (code == "PreCompleteLevel") device.ClearRecords();
    if (code == "CompleteLevel") {
      trace.push_back("analytics " + std::to_string(CompletedLevels().size()));
      trace.push_back("ticks " + std::to_string(device.Vibrations().size()));
    }
    ModeTest::OnCode(code);
  }
};

}  // namespace gametest
