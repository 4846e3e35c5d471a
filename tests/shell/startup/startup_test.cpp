// The whole start-up, headless, as the application runs it: from a fresh data folder to the first
// playable frame, each stage's visible result in order; the progress mapping and the version check
// as tables; bad inputs (broken saves, a kit that never finishes, a remote collection index out of
// range); and a second run resuming the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/selectables/slider.hpp"
#include "framework/util/logger.hpp"
#include "engine/inject/injection.hpp"
#include "shell/cycle/game_bootstrap.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"
#include "shell/startup/loading_screen_panel.hpp"
#include "tests/shell/support/startup_fixture.hpp"

namespace {

using Game::Data::Player;
using Game::Data::Settings;
using State = Preloader::LoadingState;

// The trailing slash lets a picture's file name be appended directly.
const std::string kFixtures = std::string(PUZZLE_SOURCE_DIR) + "/tests/shell/fixtures/";

class Startup : public shelltest::StartupFixture {
 protected:
  // Searches the loaded scenes again on each call, so it also finds a panel that was unloaded and
  // opened again. Only root objects are asked for the component. Returns null while the scene is
  // not loaded or when no root carries the panel.
  UI::LoadingScreenPanel* LoadingPanel() {
    engine::Scene* scene = SceneNamed(Preloader::kLoadingPanel);
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->RootObjects()) {
      if (auto* panel = root->GetComponent<UI::LoadingScreenPanel>()) return panel;
    }
    return nullptr;
  }
  // Dereferences the panel without a check, so call it only while the loading screen's scene is
  // loaded, not after start-up has taken it down.
  float Bar() { return LoadingPanel()->_fillImage->Value(); }
  // Looked up by type across the world, not in one scene, so it still finds the Preloader after
  // the PreLoader scene is gone. Null until one exists.
  Preloader* Start() { return World().FindObjectOfType<Preloader>(); }
  // Boots and steps to the first playable frame (at most 15 s of frames).
  void PlayToFirstPlayableFrame(native::PublisherConfig config = testsupport::KitSession::FastConfig()) {
    Boot(std::move(config));
    // A failed ASSERT here returns from this helper only. The calling test carries on with its
    // next statement, so later checks may report failures that follow from this one.
    ASSERT_TRUE(StepUntil([&] { return Playable(); }, 900)) << PlayableText() << "\n" << LogText();
  }
};

// One fresh run, stage by stage: the frame each was reached in must not go back.
TEST_F(Startup, AFreshRunReachesAPlayableLevelThroughEachStageInOrder) {
  Boot();
  int last = Frame();
  // Steps until the stage's condition holds and returns whether it did. It uses EXPECT inside
  // because ASSERT needs a function returning void; the caller wraps the call in ASSERT_TRUE to
  // end the test. Two stages reached in the same frame pass, since only a lower frame number
  // fails.
  auto reached = [&](const char* stage, auto done, int frames = 600) {
    SCOPED_TRACE(stage);
    const bool ok = StepUntil(done, frames);
    EXPECT_TRUE(ok) << stage << " never came; the log:\n" << LogText();
    EXPECT_GE(Frame(), last) << stage << " came before the stage before it";
    last = Frame();
    return ok;
  };

  // The first scene, with the records read by the start-up hooks and the kit started with its key.
  ASSERT_NE(SceneNamed(Preloader::kFirstScene), nullptr);
  EXPECT_TRUE(Player::playerInfo.has_value());
  EXPECT_TRUE(Settings::settingInfo.has_value());
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_EQ(engine::Application::VSyncCount(), 0);
  ASSERT_TRUE(reached("the loading screen", [&] { return PanelUp(Preloader::kLoadingPanel); }, 60));
  EXPECT_FLOAT_EQ(Bar(), UI::LoadingScreenPanel::kFloor) << "never shown empty";
  EXPECT_EQ(Start()->State(), State::YorvoKit);
  EXPECT_FALSE(Quelvar::Core::Network::m_needToCheckConnection);

  ASSERT_TRUE(reached("the kit initialised", [] { return YorvoKit::isInitialized(); }));
  auto inits = kit->Library().CallsOf("initIfNeeded");
  // Exactly one call is expected, which also makes inits[0] valid below. Its first argument is a
  // JSON text, so it is parsed before the key is read.
  ASSERT_EQ(inits.size(), 1u);
  const nlohmann::json message = nlohmann::json::parse(inits[0].args.Get<std::string>(0));
  EXPECT_EQ(message.value("appKey", ""), "wobtrek");

  // 0.33 is the top of the kit's band, sent when its progress is 1. The empty check must come
  // first, because back() on an empty vector is undefined.
  ASSERT_TRUE(reached("the kit phase's end", [&] { return !progress.empty() && progress.back().value == 0.33f; }));
  EXPECT_FLOAT_EQ(Bar(), 0.33f);
  // Only two frames are allowed, because the project phase runs from start to end within one
  // frame. The Game state may therefore never be seen between steps, and the test waits for Scene
  // instead.
  ASSERT_TRUE(reached("the project phase", [&] { return Start()->State() == State::Scene; }, 2));
  ASSERT_TRUE(reached("Main loaded and PreLoader gone", [&] { return SceneNamed(Preloader::kMainScene) && !SceneNamed(Preloader::kFirstScene); }));
  ASSERT_TRUE(reached("the bar full", [&] { return Start()->State() == State::None; }));
  // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ, which would accept a value a few rounding steps
  // below 1.
  EXPECT_EQ(Bar(), 1.0f) << "exactly 1";
  EXPECT_FALSE(LoadingPanel()->IsListening());
  EXPECT_TRUE(engine::Log::Enabled()) << "a debug build keeps the engine log on";
  EXPECT_EQ(Quelvar::Core::Ui::Logger::GetLogLevel(), Quelvar::Core::Ui::LogLevel::FullLog);
  EXPECT_FALSE(engine::Input::MultiTouchEnabled());

  ASSERT_TRUE(reached("level 1 started", [&] { return !Analytics("trackLevelStarted").empty(); }));
  EXPECT_EQ(Analytics("trackLevelStarted")[0].value("level", 0), 1);
  ASSERT_TRUE(reached("the mode's screen up", [&] { return PanelUp("MenuSliced"); }));
  ASSERT_TRUE(reached("the loading screen gone, playable", [&] { return Playable(); }));

  // The whole bar as the player saw it, band by band; the project phase within one frame.
  std::vector<float> values;
  for (const auto& p : progress) values.push_back(p.value);
  // Six values come from the kit and project phases and at least one from the scene phase. The
  // check also protects the indexing of values and progress below.
  ASSERT_GE(values.size(), 7u);
  // Kit progress 0, 0.5 and 1 gives 0, 0.165 and 0.33. Project progress 0.25, 0.5 and 1 gives 0.33
  // + 0.25 * 0.33 = 0.4125, then 0.495 and 0.66.
  const std::vector<float> head = {0.0f, 0.165f, 0.33f, 0.4125f, 0.495f, 0.66f};
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_FLOAT_EQ(values[i], head[i]) << "value " << i;
  EXPECT_EQ(values.back(), 1.0f);
  // The number of scene-phase values is left open, and only their lower bound is checked, not that
  // each is at least the one before.
  for (std::size_t i = head.size(); i < values.size(); ++i) EXPECT_GE(values[i], 0.66f);
  EXPECT_EQ(progress[3].frame, progress[5].frame) << "the project phase runs in one frame";
  // Entries 0 and 2 are the first and last values of the kit's band. At 60 frames a second each
  // 0.25 s wait takes 15 frames, so at least 30 lie between them.
  EXPECT_GE(progress[2].frame - progress[0].frame, 30) << "two waits of 0.25 s";

  Step(5);
  EXPECT_EQ(kit->Library().CountOf("trackApplicationLoaded"), 1);
  EXPECT_EQ(Analytics("trackApplicationLoaded").size(), 1u);
  std::vector<std::string> calls;
  for (const auto& a : Analytics()) calls.push_back(a.value("call", ""));
  const std::vector<std::string> expected = {"trackEvent", "trackEvent", "trackApplicationLoaded", "trackLevelStarted"};
  // The whole list is compared, so an extra, missing or reordered call fails.
  EXPECT_EQ(calls, expected) << "the kit's two start-up events, then loading done, then level 1";
}

// The scene-loaded handler does not look at names: it takes the first notice after the project
// phase, which must be the one of "Main" (the mode scene and the panels come later).
TEST_F(Startup, TheFirstSceneLoadedAfterTheProjectPhaseIsMainAndPreLoaderGoesWithIt) {
  // Holds copies of the name and state taken when the notice came. The scene may be gone and the
  // state may have moved on by the time the checks run.
  struct Notice {
    std::string scene;
    bool loaded;
    int frame;
    State state;
  };
  std::vector<Notice> notices;
  // The recorders hear the world's last unloads too, after the test: they stop with it.
  auto listening = std::make_shared<bool>(true);
  Boot();
  // The lambda holds its own share of the flag, which therefore outlives the test body, while
  // notices is captured by reference and does not. The flag must be tested before anything else is
  // touched. Added after Boot, the handler misses loads announced during it.
  World().Scenes().SceneLoaded.Add(engine::Event<engine::Scene*, engine::LoadSceneMode>::Handler(
      [&, listening](engine::Scene* scene, engine::LoadSceneMode) {
        if (*listening) notices.push_back({scene->Name(), true, Frame(), Start()->State()});
      }));
  // An unload can be announced when no Preloader can be found any more, as when the world is torn
  // down, so a missing one is recorded as None.
  World().Scenes().SceneUnloaded.Add(engine::Event<engine::Scene*>::Handler([&, listening](engine::Scene* scene) {
    if (*listening) notices.push_back({scene->Name(), false, Frame(), Start() ? Start()->State() : State::None});
  }));
  ASSERT_TRUE(StepUntil([&] { return Playable(); }, 900)) << PlayableText();
  const auto firstInScenePhase = std::find_if(notices.begin(), notices.end(), [](const Notice& n) { return n.loaded && n.state == State::Scene; });
  ASSERT_NE(firstInScenePhase, notices.end());
  EXPECT_EQ(firstInScenePhase->scene, Preloader::kMainScene);
  const auto preLoaderGone = std::find_if(notices.begin(), notices.end(), [](const Notice& n) { return !n.loaded && n.scene == Preloader::kFirstScene; });
  ASSERT_NE(preLoaderGone, notices.end());
  EXPECT_LE(preLoaderGone->frame - firstInScenePhase->frame, 1) << "the unload is asked for in Main's notice";
  std::vector<std::string> later;
  // Starts just past Main's own notice. No frame may be stepped between the searches above and
  // this loop, since a new notice could make the vector reallocate and leave the iterators
  // dangling.
  for (auto it = firstInScenePhase + 1; it != notices.end(); ++it) {
    if (it->loaded) later.push_back(it->scene);
  }
  EXPECT_NE(std::find(later.begin(), later.end(), "SlicedGame"), later.end()) << "the mode scene loads after Main";
  EXPECT_NE(Start(), nullptr) << "the Preloader outlives its scene";
  *listening = false;
}

// A failure inside the project phase ends start-up at that step: logged, nothing after it runs.
TEST_F(Startup, AFailureInTheProjectPhaseEndsStartUpThere) {
  Boot();
  ASSERT_TRUE(StepUntil([&] { return Start() != nullptr; }, 10));
  // This has to happen before the project phase reads the field. The kit's waits come first and
  // leave time for it.
  Start()->_callEventMaintenance = {};  // the registry the project phase builds is missing
  // 120 frames are well beyond the kit's two waits of 15 frames each, so the failing step has been
  // reached, and a start-up that carried on regardless would have had time to show it.
  Step(120);
  EXPECT_TRUE(log.Contains("no call-event registry")) << LogText();
  EXPECT_EQ(Start()->State(), State::Game);
  ASSERT_FALSE(progress.empty());
  // 0.33 + 0.5 * 0.33 = 0.495: the project phase sent its progress of 0.5 but not its 1, which
  // would have given 0.66.
  EXPECT_FLOAT_EQ(progress.back().value, 0.495f) << "the progress stops at the failing step";
  EXPECT_EQ(SceneNamed(Preloader::kMainScene), nullptr);
  EXPECT_TRUE(PanelUp(Preloader::kLoadingPanel));
  EXPECT_EQ(kit->Library().CountOf("trackApplicationLoaded"), 0);
}

TEST_F(Startup, TheKitWaitAndTheFirstPlayableFrameMatchTheirReferencePictures) {
  Boot();
  // The second value is 0.165, so the picture is taken with the bar at a known place, halfway
  // through the kit's band.
  ASSERT_TRUE(StepUntil([&] { return progress.size() >= 2; })) << LogText();
  testsupport::ExpectMatchesReference(Screenshot(), kFixtures + "startup_kit_wait_reference.png");
  ASSERT_TRUE(StepUntil([&] { return Playable(); }, 900)) << LogText();
  testsupport::ExpectMatchesReference(Screenshot(), kFixtures + "startup_first_playable_reference.png");
}

TEST_F(Startup, TheProgressMapsEachPhaseIntoItsBandWithoutClamping) {
  struct Case {
    State state;
    float progress;
    float sent;
  };
  // The bands are 0 to 0.33, 0.33 to 0.66 and 0.66 to 1. Scene at 0.9 gives 0.66 + 0.9 * 0.34 =
  // 0.966. Input outside 0 to 1 runs on past its band: Game at 1.5 gives 0.33 + 0.495 = 0.825.
  // None sends 0 without an error, and a value outside the enum sends 1 and logs one.
  const std::vector<Case> cases = {
      {State::YorvoKit, 0.0f, 0.0f},    {State::YorvoKit, 0.5f, 0.165f}, {State::YorvoKit, 1.0f, 0.33f},
      {State::Game, 0.0f, 0.33f},       {State::Game, 0.25f, 0.4125f},   {State::Game, 0.5f, 0.495f},
      {State::Game, 1.0f, 0.66f},       {State::Scene, 0.0f, 0.66f},     {State::Scene, 0.9f, 0.966f},
      {State::Scene, 1.0f, 1.0f},       {State::None, 0.7f, 0.0f},       {State::Game, 1.5f, 0.825f},
      {State::YorvoKit, -1.0f, -0.33f}, {static_cast<State>(7), 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(static_cast<int>(c.state)) + ", progress " + std::to_string(c.progress));
    const int errors = log.Errors();
    const float sent = Preloader::MapProgress(c.state, c.progress);
    EXPECT_NEAR(sent, c.sent, 1e-6f);
    const bool unknown = static_cast<int>(c.state) > 3;
    EXPECT_EQ(log.Errors() - errors, unknown ? 1 : 0);
    if (unknown) EXPECT_TRUE(log.Contains("Unexpected state 7"));
  }
  // The table's tolerance would let 0.9999999 pass. The panel stops listening at 1, so the end
  // value is checked again without any tolerance.
  EXPECT_EQ(Preloader::MapProgress(State::Scene, 1.0f), 1.0f) << "exactly 1 at the end";
}

TEST_F(Startup, TheLoadingBarNeverShowsLessThanItsFloorAndStopsListeningAtOne) {
  // This test does not call Boot. It registers the types and the data layer itself, so the
  // progress sent below comes from the test and not from a running start-up.
  engine::RegisterEngineTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  RegisterShellTypes();
  engine::InstallDataLayer(World(), engine::DataLayerSettings{std::string(PUZZLE_SOURCE_DIR) + "/content/resources", "Scenes", ""});
  // The shipped panel, initialised as the panel manager initialises it.
  auto open = [&] {
    // The panel is looked up right after this call with no frame stepped, so the load has to be
    // complete when LoadScene returns.
    World().Scenes().LoadScene(Preloader::kLoadingPanel, engine::LoadSceneMode::Additive);
    UI::LoadingScreenPanel* panel = LoadingPanel();
    if (panel) panel->Init();
    return panel;
  };
  UI::LoadingScreenPanel* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(Bar(), UI::LoadingScreenPanel::kFloor);
  struct Case {
    float sent;
    float shown;
  };
  // The bar shows the larger of the sent value and 0.058: 0.05 is raised to the floor, while
  // 0.0581 passes unchanged.
  for (const Case& c : std::vector<Case>{{0.0f, 0.058f}, {-3.0f, 0.058f}, {0.05f, 0.058f}, {0.0581f, 0.0581f}, {0.5f, 0.5f}}) {
    Preloader::ChangeProgress(c.sent);
    EXPECT_FLOAT_EQ(Bar(), c.shown) << c.sent;
  }
  EXPECT_TRUE(panel->IsListening());
  // MapProgress does not clamp, so a value above 1 can be sent. The bar still stops at exactly 1,
  // and that ends the subscription.
  Preloader::ChangeProgress(2.0f);
  EXPECT_EQ(Bar(), 1.0f);
  EXPECT_FALSE(panel->IsListening());
  Preloader::ChangeProgress(0.3f);
  EXPECT_EQ(Bar(), 1.0f) << "no longer listening";

  // Unloaded before it reached 1: its subscription went with it.
  World().Scenes().UnloadSceneAsync(Preloader::kLoadingPanel);
  // The unload is asynchronous and needs frames to finish before the panel is gone.
  Step(2);
  ASSERT_EQ(LoadingPanel(), nullptr);
  panel = open();
  ASSERT_NE(panel, nullptr);
  Preloader::ChangeProgress(0.4f);
  ASSERT_TRUE(panel->IsListening());
  // A subscription left behind by the first panel, which had reached 1, would make this 3.
  ASSERT_EQ(Preloader::ChangeProgress.Count(), 2) << "the test's recorder and the panel";
  World().Scenes().UnloadSceneAsync(Preloader::kLoadingPanel);
  Step(2);
  ASSERT_EQ(LoadingPanel(), nullptr);
  const int errors = log.Errors();
  // Raised with no panel left: a handler still tied to the unloaded one would be called here. The
  // count is read after the send, so a subscription dropped only when the event is raised also
  // passes.
  Preloader::ChangeProgress(0.6f);
  EXPECT_EQ(Preloader::ChangeProgress.Count(), 1) << "only the test's own recorder is left";
  EXPECT_EQ(log.Errors(), errors);
}

TEST_F(Startup, AVersionChangeIsLoggedAndSavedAndAnUnchangedOneTouchesNothing) {
  struct Case {
    std::string saved;
    std::string application;
    bool changed;
  };
  // Versions are compared as text: a trailing space or a suffix is a change, and no ordering is
  // involved.
  for (const Case& c : std::vector<Case>{{"1.0.0", "1.0.0", false}, {"1.0.0", "1.0.1", true}, {"1.0.0", "1.0.0 ", true},
                                         {"1.0.0", "1.0.0-RC", true}, {"2.0", "10.0", true}}) {
    SCOPED_TRACE(c.saved + " -> " + c.application);
    version_ = c.saved;
    FreshRun();
    Settings::Init();
    ASSERT_EQ(Settings::Version(), c.saved);
    version_ = c.application;
    // Starts a new run on the same data folder, so Init below reads the settings saved under the
    // old version while the application already reports the new one.
    Restart();
    Settings::Init();
    // The record is already in memory. With the file removed, finding it again after CheckVersions
    // proves that the check saved it.
    Remove("FileData/Settings.json");
    const int warnings = log.Count("Version has been changed from ");
    Preloader::CheckVersions();
    // This count has no earlier value subtracted, so the order of the cases matters. The unchanged
    // pair must run first, because its text is also the beginning of the messages for "1.0.0 " and
    // "1.0.0-RC".
    EXPECT_EQ(log.Count("Version has been changed from " + c.saved + " to " + c.application), c.changed ? 1 : 0);
    EXPECT_EQ(log.Count("Version has been changed from ") - warnings, c.changed ? 1 : 0);
    EXPECT_EQ(Exists("FileData/Settings.json"), c.changed) << "saved only on a change";
    if (c.changed) {
      EXPECT_EQ(Settings::Version(), c.application);
      EXPECT_EQ(Settings::PreviousVersion(), c.saved);
    }
  }
}

TEST_F(Startup, AKitThatNeverFinishesKeepsTheLoadingScreenUpAndAQuitEndsTheRunAtOnce) {
  native::PublisherConfig config = testsupport::KitSession::FastConfig();
  // The only change to the usual configuration, and what keeps the kit from finishing.
  config.initLastState = 6;
  Boot(config);
  Step(600);
  EXPECT_TRUE(PanelUp(Preloader::kLoadingPanel));
  EXPECT_FLOAT_EQ(Bar(), UI::LoadingScreenPanel::kFloor);
  // Not even the 0 that opens the kit's band is sent before the kit has initialised; the bar
  // stands at its floor without any value.
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(Start()->State(), State::YorvoKit);
  EXPECT_EQ(SceneNamed(Preloader::kMainScene), nullptr);
  // Taking a picture shows that frames are still drawn while the kit is being waited for.
  const engine::RgbaImage waiting = Screenshot();
  EXPECT_EQ(waiting.width, 540);
  World().SendQuit();
  EXPECT_TRUE(engine::Application::IsQuitting());
  Step();
  EXPECT_EQ(SceneNamed(Preloader::kMainScene), nullptr) << "nothing more starts after the quit";
}

TEST_F(Startup, BrokenSavesStillGiveAPlayableLevelNamingEachFileAndSettingItAside) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;
    const char* named;
  };
  // Each content is JSON cut short, so parsing fails. The last column is the text that must newly
  // appear in the log.
  const std::vector<Case> cases = {
      {"player record", "FileData/Player.json", "{\"_level\": ", "Player"},
      {"settings record", "FileData/Settings.json", "[1, 2", "Settings"},
      {"preference store", "preferences.json", "{not json", "preferences"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRun();
    // Written after FreshRun has set up the new data folder and before the boot inside
    // PlayToFirstPlayableFrame reads it.
    Write(c.file, c.content);
    const int named = log.Count(c.named);
    const int errors = log.Errors();
    PlayToFirstPlayableFrame();
    EXPECT_GT(log.Count(c.named), named) << LogText();
    EXPECT_GT(log.Errors(), errors) << LogText();
    bool setAside = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir())) {
      // One file anywhere in the data folder with ".corrupt" in its name is enough; which file it
      // came from is not checked.
      setAside = setAside || entry.path().filename().string().find(".corrupt") != std::string::npos;
    }
    EXPECT_TRUE(setAside) << c.file << " is kept beside, not lost";
  }
}

TEST_F(Startup, ARemoteCollectionIndexOutOfRangePlaysTheFirstCollectionAndFreeModePlaysTheTestOne) {
  struct Case {
    const char* settings;
    bool warns;
    const char* played;
  };
  const char* first = "Levels/Collections/FixtureCycle";
  const char* second = "Levels/Collections/FixtureCycleRepeat";
  // Indexes 9 and -1 fall back to the first collection with one warning each. In the last row
  // index 1 alone would pick the second collection, so getting the first path shows that the 0
  // beside it overrides the index.
  for (const Case& c : std::vector<Case>{{R"({"IndexLevelCollection": 9})", true, first},
                                         {R"({"IndexLevelCollection": -1})", true, first},
                                         {R"({"IndexLevelCollection": 1})", false, second},
                                         {R"({"MagnetPuzzleElement": 0, "IndexLevelCollection": 1})", false, first}}) {
    SCOPED_TRACE(c.settings);
    FreshRun();
    const int warnings = log.Count("IndexLevelCollection");
    PlayToFirstPlayableFrame(testsupport::KitSession::FastConfig(c.settings));
    EXPECT_EQ(log.Count("IndexLevelCollection") - warnings, c.warns ? 1 : 0) << LogText();
    EXPECT_EQ(Analytics("trackLevelStarted").size(), 1u);
    auto* collections = engine::Injection::Current().Project().TryResolve<::Data::GameCollections>();
    ASSERT_NE(collections, nullptr);
    ASSERT_NE(collections->LevelsCollection(), nullptr);
    EXPECT_EQ(collections->LevelsCollection()->AssetPath(), c.played);
  }
}

// The shipped mode tuning opens rate-us from level 3 on, at every level start until it is done.
TEST_F(Startup, RateUsOpensAtTheStartOfLevelThreeAndLaterUntilItIsDone) {
  struct Case {
    int levelIndex;  // the saved level, 0-based
    bool rated;
    bool shown;
  };
  // Saved index 1 is level 2, still too early, and index 2 is level 3, the first to open the
  // dialog. Index 5 covers a later level, and the rated rows repeat both with the dialog expected
  // to stay away.
  const std::vector<Case> cases = {{0, false, false}, {1, false, false}, {2, false, true}, {5, false, true},
                                   {2, true, false},  {5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelIndex + 1) + (c.rated ? ", rated" : ", not rated"));
    FreshRun();
    // Init has to come first, because playerInfo is dereferenced two lines down. The record is
    // then saved and the run restarted, so that Boot reads it from disk.
    Player::Init();
    Player::SetLevel(c.levelIndex);
    Player::playerInfo->_rateUs = c.rated;
    Player::Save();
    Restart();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return PanelUp("MenuSliced") && PictureShown(); }, 900)) << PlayableText();
    // Gives the dialog another second to open, so that its absence in the other cases means
    // something.
    Step(60);
    EXPECT_EQ(Analytics("trackLevelStarted").back().value("level", 0), c.levelIndex + 1);
    EXPECT_EQ(PanelUp("RateUs"), c.shown);
    EXPECT_EQ(GameModes::Touch::TouchController::IsTouch, !c.shown) << "touch is off while the dialog is open";
  }
}

TEST_F(Startup, ASecondRunResumesTheSavedLevelWithTheSettingsAsLeft) {
  PlayToFirstPlayableFrame();
  // The saved level is 0-based, so 1 makes the next run start level 2. No Save is called in this
  // test: the values must reach the disk through the setters or the pause and quit below.
  Player::SetLevel(1);
  Settings::SetMusic(false);
  World().SendPause(true);
  World().SendQuit();
  Step();

  Restart();
  PlayToFirstPlayableFrame();
  std::vector<nlohmann::json> started = Analytics("trackLevelStarted");
  // Entry 0 is the first run's level 1, and entry 1 belongs to the resumed run.
  ASSERT_EQ(started.size(), 2u) << "the library's analytics file is kept across runs";
  EXPECT_EQ(started[1].value("level", 0), 2) << "the saved level resumes";
  EXPECT_FALSE(Settings::Music());
  // Sound was never touched, so it shows that only the changed setting differs after the restart.
  EXPECT_TRUE(Settings::Sound());
}

}  // namespace
