// The debug panel's operations fire their commands on the debug bus with their payloads; the shipped
// panel scene's buttons raise them when tapped through the UI event system.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/debug_panel/debug_panel.hpp"
#include "devtools/game_debug/cmd_commander.hpp"
#include "devtools/game_debug/cmd_config.hpp"
#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/cmd_informer.hpp"
#include "devtools/devtools_types.hpp"
#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/framework_types.hpp"

namespace {

using namespace Quelvar::Core::GameDebug;

// Stands in for the informer that loads configs from resources: each code used here gets an active
// config, so neither a missing nor an inactive one can keep a handler from running.
class AllCodesInformer : public CmdInformer {
 public:
  void Init() override {
    for (const char* code : {"NextLevel", "PrevLevel", "FillPictures", "SetLevel", "CompleteLevel"}) {
      auto c = std::make_shared<CmdConfig>();
      c->CodeName = code;
      c->IsActive = true;
      Configs.push_back(c);
    }
  }
};

// Every level code registered, each handler writing down its code and its first argument.
void RecordLevelCodes(engine::World& world, std::vector<std::string>& calls, std::vector<std::shared_ptr<CmdEvent>>& handlers) {
  // The informer joins the same object before MainConstruct, which takes its configs from there.
  // Handlers are created only after that, because one created earlier is never filed with the
  // commander.
  auto* go = world.CreateGameObject("CmdCommander");
  go->AddComponent<AllCodesInformer>();
  go->AddComponent<CmdCommander>()->MainConstruct();
  for (const char* code : {"NextLevel", "PrevLevel", "FillPictures", "SetLevel", "CompleteLevel"}) {
    // The tag is a copy that each handler owns, while calls is captured by reference and so must
    // outlive the handlers.
    std::string tag = code;
    handlers.push_back(CmdEvent::Create(code, CmdEvent::ArgsAction([&calls, tag](const engine::Args* args) {
                                          // Three outcomes are kept apart: no argument object
                                          // gives "SetLevel null", a 32-bit integer 12 gives
                                          // "SetLevel 12", and arguments without such an integer
                                          // in first place give "SetLevel ?".
                                          std::string call = tag;
                                          if (args == nullptr) call += " null";
                                          else if (const auto* n = args->TryGet<std::int32_t>(0)) call += " " + std::to_string(*n);
                                          else call += " ?";
                                          calls.push_back(call);
                                        }),
                                        nullptr));
  }
}

// A bare panel with only its input field wired, driven by calling its methods directly. The
// registry is not built here, so that a test can also run the panel without one.
struct PanelScene : ::testing::Test {
  engine::World world;
  DebugPanel* panel = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<CmdEvent>> handlers;

  PanelScene() {
    world.MakeCurrent();
    // The debug bus keeps static state, so it is reset both here and in the destructor; otherwise
    // a registry or handler of one test could reach the next.
    CmdEvent::ResetStatics();
    auto* go = world.CreateGameObject("DebugPanel");
    field = world.CreateGameObject("field")->AddComponent<engine::InputField>();
    panel = go->AddComponent<DebugPanel>();
    panel->_inputField = field;
  }
  ~PanelScene() override { CmdEvent::ResetStatics(); }
  void BuildRegistry() { RecordLevelCodes(world, calls, handlers); }
};

// Empty text raises nothing at all, while text that is no valid integer still raises SetLevel with
// 0. Spaces around the number and a leading plus are accepted, but trailing letters or a space
// after the minus are not. Both ends of the 32-bit range pass unchanged, and 99999999999, which
// lies beyond it, gives 0 rather than a wrapped or clamped value.
TEST_F(PanelScene, TheInputIsReadAsAThirtyTwoBitInteger) {
  BuildRegistry();
  const struct {
    const char* text;
    std::vector<std::string> calls;
  } cases[] = {
      {"", {}},
      {"abc", {"SetLevel 0"}},
      {"12", {"SetLevel 12"}},
      {"-3", {"SetLevel -3"}},
      {" 7 ", {"SetLevel 7"}},
      {"+4", {"SetLevel 4"}},
      {"12abc", {"SetLevel 0"}},
      {"99999999999", {"SetLevel 0"}},
      {"2147483647", {"SetLevel 2147483647"}},
      {"-2147483648", {"SetLevel -2147483648"}},
      {"- 3", {"SetLevel 0"}},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that the comparison sees only the calls of this one text.
    calls.clear();
    field->SetText(c.text);
    panel->SetLevel();
    EXPECT_EQ(calls, c.calls) << '"' << c.text << '"';
  }
}

// The panel's CompleteLevel raises the FillPictures code, not the CompleteLevel code that is also
// registered. All three commands travel without arguments, hence "null".
TEST_F(PanelScene, TheButtonsFireTheirCommands) {
  BuildRegistry();
  panel->NextLevel();
  panel->PrevLevel();
  panel->CompleteLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"NextLevel null", "PrevLevel null", "FillPictures null"}));
}

// BuildRegistry is left out on purpose. The field holds a valid number, so SetLevel gets past its
// empty-text case and really tries to raise its command.
TEST_F(PanelScene, WithoutARegistryNothingIsRaisedAndNothingLogged) {
  engine::ScopedLogCapture capture;
  field->SetText("5");
  panel->NextLevel();
  panel->PrevLevel();
  panel->CompleteLevel();
  panel->SetLevel();
  EXPECT_TRUE(capture.Entries().empty());
}

// The shipped panel scene on a 1080 x 1920 screen, shown, its buttons and field tapped by a finger.
struct ShippedPanel : ::testing::Test {
  // The world is declared before the finger, which is built on it, so the finger is destroyed
  // first.
  std::unique_ptr<engine::World> world;
  std::unique_ptr<devtools::DragDriver> finger;
  DebugPanel* panel = nullptr;
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<CmdEvent>> handlers;

  ShippedPanel() {
    CmdEvent::ResetStatics();
    // Types are registered before the scene loads, since its components are created from their
    // registered types.
    engine::RegisterEngineTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    RegisterDevtoolsTypes();
    engine::WorldOptions options;
    options.screen.width = 1080;
    options.screen.height = 1920;
    options.screen.safeArea = engine::Rect(0, 0, 1080, 1920);
    world = std::make_unique<engine::World>(options);
    engine::InstallDataLayer(*world, {PUZZLE_SOURCE_DIR "/content/resources"});
    world->Boot();
    world->Scenes().LoadScene("DebugPanel", engine::LoadSceneMode::Additive);
    panel = world->FindObjectOfType<DebugPanel>(true);
    finger = std::make_unique<devtools::DragDriver>(*world);
  }
  ~ShippedPanel() override { CmdEvent::ResetStatics(); }
  // The screen point at the centre of a part of the panel.
  engine::Vector2 CentreOf(const std::string& path) {
    // A path that is not found fails the check without ending the test, so a default rectangle is
    // used instead of following a null pointer. For a part at x 100 with width 200 the point's x
    // is 100 + 100 = 200.
    engine::Transform* t = panel->GetTransform().Find(path);
    EXPECT_TRUE(t) << path;
    const engine::Rect r = t ? t->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  void Tap(const std::string& path) {
    devtools::DragResult r = finger->Tap(CentreOf(path));
    EXPECT_TRUE(r.Ok()) << path << ": " << r.failure;
  }
};

TEST_F(ShippedPanel, TapsOnItsButtonsRaiseTheirCommands) {
  ASSERT_TRUE(panel);
  RecordLevelCodes(*world, calls, handlers);
  panel->Show();
  // One frame passes after Show, so the taps meet a panel that is already on the screen.
  world->Step(1.0f / 60);
  Tap("Dummy/Next");
  Tap("Dummy/Prev");
  Tap("Dummy/Fill");
  EXPECT_EQ(calls, (std::vector<std::string>{"NextLevel null", "PrevLevel null", "FillPictures null"}));
  struct Row {
    const char* typed;
    std::vector<std::string> calls;
  };
  for (const Row& row : std::vector<Row>{{"", {}}, {"12", {"SetLevel 12"}}, {"abc", {"SetLevel 0"}}}) {
    calls.clear();
    // Emptied before each row, or "abc" typed after "12" could leave "12abc", which also reads as
    // 0. The tap on the field then gives it the focus that TypeText needs.
    panel->_inputField->SetText("");
    Tap("Dummy/Level");
    engine::InputSystem::Of(*world).TypeText(row.typed);
    // Typed text reaches the field when the world steps, so it is read only after this frame.
    world->Step(1.0f / 60);
    EXPECT_EQ(panel->_inputField->Text(), row.typed);
    Tap("Dummy/SetLevel");
    EXPECT_EQ(calls, row.calls) << '"' << row.typed << '"';
  }
}

// Hidden, as it is made, the panel takes no taps.
TEST_F(ShippedPanel, HiddenItTakesNoTaps) {
  ASSERT_TRUE(panel);
  RecordLevelCodes(*world, calls, handlers);
  // The point is taken while the panel is hidden and used again once it is shown. The second tap
  // raising NextLevel proves that the first one was aimed at the button and failed only because
  // the panel was hidden.
  const engine::Vector2 next = CentreOf("Dummy/Next");
  ASSERT_TRUE(finger->Tap(next));
  panel->Show();
  world->Step(1.0f / 60);
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(finger->Tap(next));
  EXPECT_EQ(calls, std::vector<std::string>{"NextLevel null"});
}

// Without a debug registry its buttons reach nobody, silently.
TEST_F(ShippedPanel, WithoutARegistryItsTapsReachNobody) {
  ASSERT_TRUE(panel);
  engine::ScopedLogCapture log;
  panel->Show();
  world->Step(1.0f / 60);
  // The field is left empty, so the tap on SetLevel covers the empty-text case as well as the
  // absent registry.
  for (const char* button : {"Dummy/Next", "Dummy/Prev", "Dummy/Fill", "Dummy/SetLevel"}) Tap(button);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
