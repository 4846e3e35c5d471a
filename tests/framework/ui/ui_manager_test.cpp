// The panel manager over small fixture panels: loads, shows, overlays, hides and unloads in the order
// a panel hears them, for every path of a panel's life (stay-loaded panels, shows while loading, shows
// during and after hides, reloads, missing scenes, scenes without a panel, panels gone mid-hide).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/ui_base_anim_util.hpp"
#include "framework/ui/ui_manager.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace {

using namespace Quelvar::Core::Ui;
using Journal = std::vector<std::string>;
// Runs scripted calls of the panel manager in a small world and compares what the panels and the
// scene events wrote into one shared journal with an expected list. Scenes are registered under
// panel names, and loading one builds a recording panel with a frame-counted animation, so the
// manager's calls on that panel land in the journal in the order they are made. Loads, hides and
// unloads go on while the world is stepped. Calls with no step between them therefore overlap, and
// the number of frames stepped between two calls decides which phase of a panel's life the second
// one meets.
constexpr float kFrame = 1.0f / 60.0f;

// Plays a panel's show for one frame and its hide for three, reporting through the raise's reporter.
class FramedAnimation : public UiBaseAnimUtil {
 public:
  // Reports the start within the call and leaves the end to Update. The count is the number of
  // updates until the end: a hide goes 3, 2, 1, 0 and ends in the third, any other kind ends in
  // the first. The long hide leaves frames in which a test can act on a panel that is still
  // hiding.
  void PlayByType(AnimType type, PlayStateReporter playState) override {
    ChangePlayState(playState, true);
    pending_.push_back({type == AnimType::Hide ? 3 : 1, playState});
  }

 protected:
  void Update() override {
    // The list is moved out before the loop because an end report runs foreign code that may start
    // another play. That play then appends to the emptied member and not to the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
      if (--p.frames > 0) {
        pending_.push_back(p);
      } else {
        OnPlayEnded(p.reporter);
      }
    }
  }

 private:
  struct Pending {
    int frames;
    PlayStateReporter reporter;
  };
  std::vector<Pending> pending_;
};

// Writes what the manager asks of it into the journal, as "<panel>.<call>".
class RecordingPanel : public UiPanelBase {
 public:
  // Must be set before the manager first calls the panel, since Note dereferences it without a
  // check. The scene builder sets it right after adding the component.
  Journal* journal = nullptr;
  void Init() override {
    UiPanelBase::Init();
    Note("Init");
  }
  void DeInit() override { Note("DeInit"); }
  void ApplyOverlay(const std::string& panelType) override { Note("Overlay(" + panelType + ")"); }
  void Show() override {
    // Noted before the base call, so anything the base triggers is journalled after it.
    Note("Show");
    UiPanelBase::Show();
  }
  void Hide(std::function<void(UiPanelBase*)> onCompleted) override {
    Note("Hide");
    UiPanelBase::Hide(std::move(onCompleted));
  }

 private:
  void Note(const std::string& what) { journal->push_back(Scene() + "." + what); }
};

// A manager whose loads of "Stuck" never end.
class StuckLoadManager : public UiManager {
 public:
  using UiManager::UiManager;
  using UiManager::m_loadingUi;
  // Marks the name as loading and starts nothing, so the load can neither finish nor fail and the
  // manager's own time limit has to end the wait. Other names take the normal path.
  void InitPanel(const std::string& panelName) override {
    if (panelName == "Stuck") {
      m_loadingUi.insert(panelName);
      return;
    }
    UiManager::InitPanel(panelName);
  }
};

class Panels : public ::testing::Test {
 public:
  Panels() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
    Quelvar::Core::RegisterFrameworkTypes();
    for (std::string name : {"A", "B", "C"}) RegisterPanel(name, false);
    RegisterPanel("Stay", true);
    // Loads like the others but holds no panel, for the case where the manager finds nothing to
    // show.
    world.Scenes().Register("Bare", [](engine::Scene& scene) { scene.CreateGameObject("no panel here"); });
    manager = std::make_unique<StuckLoadManager>(world);
    // Scene events share the journal with the panel calls, which pins their relative order too,
    // such as A.Init before +A and A.DeInit before -A.
    manager->OnSceneLoaded.Add([this](std::string name) { journal.push_back("+" + name); });
    manager->OnSceneUnloaded.Add([this](std::string name) { journal.push_back("-" + name); });
  }
  ~Panels() override { engine::Log::RemoveSink(log); }

  void RegisterPanel(const std::string& name, bool stayLoaded) {
    // The builder runs at each load of the scene, so a panel loaded again is a new object with its
    // dummy off and its animation idle.
    world.Scenes().Register(name, [this, stayLoaded](engine::Scene& scene) {
      engine::GameObject* root = scene.CreateGameObject("panel");
      engine::GameObject* dummy = engine::GameObject::Create("dummy", root->GetTransform());
      // Starts off so that a test can see the show turn it on.
      dummy->SetActive(false);
      auto* animation = root->AddComponent<FramedAnimation>();
      auto* panel = root->AddComponent<RecordingPanel>();
      panel->journal = &journal;
      // True keeps the scene loaded after a hide: the journals of Stay have no DeInit and no
      // -Stay.
      panel->m_isNotDeInitAsync = stayLoaded;
      panel->m_dummy = dummy;
      // The cast fixes which signature of PlayByType is bound. The call is virtual, so the base
      // member pointer still reaches FramedAnimation.
      panel->m_showHide.AddListener(TarnellEventAnimType::Handler::Bind(
          animation, static_cast<void (UiBaseAnimUtil::*)(AnimType, PlayStateReporter)>(&UiBaseAnimUtil::PlayByType)));
    });
  }

  // The default of 30 frames is half a second, enough for a load, a three-frame hide and the
  // unload after it. Scripts pass 1 to stop inside a hide.
  void Settle(int frames = 30) { world.StepFrames(frames, kFrame); }

  // Asks for the names that have a panel. Being shown is separate from being loaded: a hidden Stay
  // is missing here while its scene is still in the world.
  std::set<std::string> Shown() const {
    std::set<std::string> shown;
    for (std::string name : {"A", "B", "C", "Stay"}) {
      if (manager->IsShowed(name)) shown.insert(name);
    }
    return shown;
  }

  engine::World world;
  // Taken before any panel loads, so the scene check can leave it out. It reads world, which has
  // to be declared above it.
  engine::Scene* startScene = world.Scenes().ActiveScene();
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  Journal journal;
  std::unique_ptr<StuckLoadManager> manager;
};

struct LifeCase {
  const char* name;
  std::function<void(Panels&)> script;
  Journal journal;
  // No value means no panel ever became the top. An empty string means there was a top and it was
  // hidden.
  std::optional<std::string> top;
  std::set<std::string> shown;
  std::set<std::string> loadedScenes;
  const char* error = nullptr;  // a text every error line of the case contains; none: no errors
};
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class PanelLife : public Panels, public ::testing::WithParamInterface<LifeCase> {};

// The script may end with work still under way; the settle after it lets loads, hides and unloads
// finish before anything is compared.
TEST_P(PanelLife, JournalTopAndScenesAsExpected) {
  const LifeCase& c = GetParam();
  c.script(*this);
  Settle();
  EXPECT_EQ(journal, c.journal);
  EXPECT_EQ(manager->PanelName(), c.top);
  EXPECT_EQ(Shown(), c.shown);
  std::set<std::string> loaded;
  for (engine::Scene* scene : world.Scenes().Scenes()) {
    if (scene != startScene) loaded.insert(scene->Name());
  }
  EXPECT_EQ(loaded, c.loadedScenes);
  const int errors = log->CountLevel(engine::LogLevel::Error);
  // With an expected text there must be at least one error and no error about something else, so
  // an unrelated failure cannot pass as the expected one.
  if (c.error) {
    EXPECT_GT(errors, 0);
    for (const engine::LogEntry& e : log->Entries()) {
      if (e.level == engine::LogLevel::Error) EXPECT_NE(e.message.find(c.error), std::string::npos) << e.message;
    }
  } else {
    EXPECT_EQ(errors, 0);
  }
  // A name left behind as loading would make later shows of that panel wait for a load that is
  // already over.
  for (std::string name : {"A", "B", "C", "Stay", "Bare", "Stuck"}) {
    EXPECT_FALSE(manager->IsLoading(name)) << name;
  }
}

// One full first show: the panel is initialised before its scene is announced, and it is shown
// before it hears its overlay. The empty argument means no panel lies below it.
const Journal kShowA = {"A.Init", "+A", "A.Show", "A.Overlay()"};
// Takes the first journal by value, so appending leaves kShowA unchanged for the other cases.
Journal Then(Journal a, const Journal& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelLife,
    ::testing::Values(
        LifeCase{"Show", [](Panels& t) { t.manager->ShowUiPanel("A", true); }, kShowA, "A", {"A"}, {"A"}},
        LifeCase{"ShowTheTopDoesNothing",
                 [](Panels& t) {
                   // The settle makes A the shown top first; without it the second call would meet
                   // a loading panel, which is another case.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->ShowUiPanel("A", true);
                 },
                 kShowA, "A", {"A"}, {"A"}},
        LifeCase{"ShowUnloadingOthersHidesAndUnloadsTheTop",
                 [](Panels& t) {
                   // B loads fully before A is told to hide, and B shows without waiting for that
                   // hide. A's DeInit and unload therefore come last, after its three frames.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->ShowUiPanel("B", true);
                 },
                 Then(kShowA, {"B.Init", "+B", "A.Hide", "B.Show", "B.Overlay()", "A.DeInit", "-A"}), "B", {"B"}, {"B"}},
        LifeCase{"ShowOverAnotherKeepsItShownAndTellsBoth",
                 [](Panels& t) {
                   // With false A stays up. The covered panel is told the name above it before B
                   // shows, then B is told the name below it.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->ShowUiPanel("B", false);
                 },
                 Then(kShowA, {"B.Init", "+B", "A.Overlay(B)", "B.Show", "B.Overlay(A)"}), "B", {"A", "B"}, {"A", "B"}},
        LifeCase{"UnloadOthersHidesEveryShownPanelInNameOrder",
                 [](Panels& t) {
                   // B is shown first, yet A hides first, so the order comes from the names and
                   // not from the shows. The ends are not in name order: B is released and
                   // unloaded before A.
                   t.manager->ShowUiPanel("B", false);
                   t.Settle();
                   t.manager->ShowUiPanel("A", false);
                   t.Settle();
                   t.manager->ShowUiPanel("C", true);
                 },
                 {"B.Init", "+B", "B.Show", "B.Overlay()", "A.Init", "+A", "B.Overlay(A)", "A.Show", "A.Overlay(B)",
                  "C.Init", "+C", "A.Hide", "B.Hide", "C.Show", "C.Overlay()", "B.DeInit", "A.DeInit", "-B", "-A"},
                 "C",
                 {"C"},
                 {"C"}},
        LifeCase{"HideTheTopLeavesAnEmptyName",
                 [](Panels& t) {
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->HidePanel("A");
                 },
                 Then(kShowA, {"A.Hide", "A.DeInit", "-A"}), "", {}, {}},
        LifeCase{"HideTwiceHidesOnce",
                 [](Panels& t) {
                   // One frame into a three-frame hide the panel is still hiding, so the second
                   // call meets a hide under way and must not add a second A.Hide.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->HidePanel("A");
                   t.Settle(1);
                   t.manager->HidePanel("A");
                 },
                 Then(kShowA, {"A.Hide", "A.DeInit", "-A"}), "", {}, {}},
        LifeCase{"HideOfAPanelNotShownDoesNothing", [](Panels& t) { t.manager->HidePanel("A"); }, {}, std::nullopt, {}, {}},
        LifeCase{"StayLoadedPanelShowsAgainAfterItsHideWithoutALoad",
                 [](Panels& t) {
                   // The second show starts at Stay.Show, with no Init and no +Stay, because the
                   // hide left the panel and its scene in place.
                   t.manager->ShowUiPanel("Stay", true);
                   t.Settle();
                   t.manager->HidePanel("Stay");
                   t.Settle();
                   t.manager->ShowUiPanel("Stay", true);
                 },
                 {"Stay.Init", "+Stay", "Stay.Show", "Stay.Overlay()", "Stay.Hide", "Stay.Show", "Stay.Overlay()"},
                 "Stay",
                 {"Stay"},
                 {"Stay"}},
        LifeCase{"StayLoadedPanelHiddenByAnotherShowStaysLoaded",
                 [](Panels& t) {
                   t.manager->ShowUiPanel("Stay", true);
                   t.Settle();
                   t.manager->ShowUiPanel("A", true);
                 },
                 {"Stay.Init", "+Stay", "Stay.Show", "Stay.Overlay()", "A.Init", "+A", "Stay.Hide", "A.Show", "A.Overlay()"},
                 "A",
                 {"A"},
                 {"Stay", "A"}},
        LifeCase{"TwoShowsOfALoadingPanelShowItOnce",
                 [](Panels& t) {
                   // No frame passes between the calls, so the second finds A still loading. Both
                   // requests end in one Init and one Show.
                   t.manager->ShowUiPanel("A", true);
                   t.manager->ShowUiPanel("A", true);
                 },
                 kShowA, "A", {"A"}, {"A"}},
        LifeCase{"ALoadingPanelAnotherShowUnloadsIsNotShown",
                 [](Panels& t) {
                   // B's show dismisses A before A has loaded. The load still completes, but A
                   // goes from Init straight to DeInit without a Show, and its scene is gone after
                   // B is up.
                   t.manager->ShowUiPanel("A", false);
                   t.manager->ShowUiPanel("B", true);
                 },
                 {"A.Init", "A.DeInit", "+A", "B.Init", "+B", "B.Show", "B.Overlay()", "-A"}, "B", {"B"}, {"B"}},
        LifeCase{"ALoadingStayLoadedPanelAnotherShowDismissesIsNotShown",
                 [](Panels& t) {
                   // As with A above, but Stay is kept: no DeInit and no unload, just a loaded
                   // panel that was never shown.
                   t.manager->ShowUiPanel("Stay", false);
                   t.manager->ShowUiPanel("B", true);
                 },
                 {"Stay.Init", "+Stay", "B.Init", "+B", "B.Show", "B.Overlay()"}, "B", {"B"}, {"Stay", "B"}},
        LifeCase{"ShowDuringItsHideDoesNothing",
                 [](Panels& t) {
                   // The show made during the hide is dropped and not kept for later: the hide
                   // runs to its end, the scene unloads and no panel is left.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->HidePanel("A");
                   t.Settle(1);
                   t.manager->ShowUiPanel("A", true);
                 },
                 Then(kShowA, {"A.Hide", "A.DeInit", "-A"}), "", {}, {}},
        LifeCase{"ShowAfterTheUnloadLoadsAgain",
                 [](Panels& t) {
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->HidePanel("A");
                   t.Settle();
                   t.manager->ShowUiPanel("A", true);
                 },
                 Then(Then(kShowA, {"A.Hide", "A.DeInit", "-A"}), kShowA), "A", {"A"}, {"A"}},
        LifeCase{"ReloadOfAShownPanelUnloadsAndShowsAFreshOne",
                 [](Panels& t) {
                   // The old panel is hidden, released and unloaded before the new one is
                   // initialised, so two panels of one name never exist together in this journal.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->ReloadPanel("A", true);
                 },
                 Then(kShowA, Then({"A.Hide", "A.DeInit", "-A"}, kShowA)), "A", {"A"}, {"A"}},
        LifeCase{"ReloadOfAPanelNotShownShowsIt", [](Panels& t) { t.manager->ReloadPanel("A", true); }, kShowA, "A",
                 {"A"}, {"A"}},
        LifeCase{"MissingSceneShowsNothing", [](Panels& t) { t.manager->ShowUiPanel("Missing", true); }, {},
                 std::nullopt, {}, {}, "Missing"},
        LifeCase{"SceneWithoutAPanelIsUnloadedAndShowsNothing", [](Panels& t) { t.manager->ShowUiPanel("Bare", true); },
                 {}, std::nullopt, {}, {}, "Bare"},
        LifeCase{"LoadThatNeverEndsGivesUpAfterFiveSeconds",
                 [](Panels& t) {
                   // The first settle is about 294 frames, just short of five seconds, and must
                   // bring no error. Ten more frames pass the limit, and the message must then
                   // appear exactly once.
                   t.manager->ShowUiPanel("Stuck", true);
                   t.Settle(static_cast<int>(4.9f / kFrame));
                   EXPECT_EQ(t.log->CountLevel(engine::LogLevel::Error), 0);
                   t.Settle(10);
                   EXPECT_EQ(t.log->Count("within 5 s"), 1);
                   // The stuck name is dropped so the table's last check holds.
                   t.manager->m_loadingUi.erase("Stuck");
                 },
                 {}, std::nullopt, {}, {}, "Stuck"},
        LifeCase{"PanelGoneMidHideHearsNoMoreAndLoadsAfresh",
                 [](Panels& t) {
                   // The scene is unloaded behind the manager's back while the hide runs. The
                   // journal goes from A.Hide straight to a fresh load, with no DeInit for the
                   // lost panel, so the manager has to let go of it by itself.
                   t.manager->ShowUiPanel("A", true);
                   t.Settle();
                   t.manager->HidePanel("A");
                   t.world.Scenes().UnloadSceneAsync("A");
                   t.Settle();
                   t.manager->ShowUiPanel("A", true);
                 },
                 Then(kShowA, Then({"A.Hide"}, kShowA)), "A", {"A"}, {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the hide frame by frame: of its three updates two leave the dummy on, and the third ends
// the animation and turns it off. A longer step would miss the moment in between.
TEST_F(Panels, ShowAndHideSwitchTheVisualRootAroundTheirAnimations) {
  manager->ShowUiPanel("A", true);
  world.Step(kFrame);  // the load completes and the show starts
  UiPanelBase* panel = manager->FindInitialisedUiPanel("A");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->m_dummy->ActiveSelf());
  manager->HidePanel("A");
  world.StepFrames(2, kFrame);
  EXPECT_TRUE(panel->m_dummy->ActiveSelf()) << "off only when the hide animation has ended";
  world.Step(kFrame);
  EXPECT_FALSE(panel->m_dummy->ActiveSelf());
}

// No frame passes between the last three calls, so the manager goes while B is loading and A is
// hiding. A.Hide was written within HidePanel; after that neither B's load nor A's release may
// reach the journal.
TEST_F(Panels, AManagerGoneBeforeItsLoadsAndUnloadsEndTouchesNothing) {
  manager->ShowUiPanel("A", true);
  Settle();
  manager->ShowUiPanel("B", true);
  manager->HidePanel("A");
  manager.reset();
  Settle();
  EXPECT_EQ(journal, Then(kShowA, {"A.Hide"}));
}

}  // namespace
