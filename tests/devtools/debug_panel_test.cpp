// The debug panel's operations fire their commands on the debug bus with their payloads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/debug_panel/debug_panel.hpp"
#include "devtools/game_debug/cmd_commander.hpp"
#include "devtools/game_debug/cmd_config.hpp"
#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/cmd_informer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace Quelvar::Core::GameDebug;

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

struct PanelScene : ::testing::Test {
  engine::World world;
  DebugPanel* panel = nullptr;
  engine::InputField* field = nullptr;
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<CmdEvent>> handlers;

  PanelScene() {
    world.MakeCurrent();
    CmdEvent::ResetStatics();
    auto* go = world.CreateGameObject("DebugPanel");
    field = world.CreateGameObject("field")->AddComponent<engine::InputField>();
    panel = go->AddComponent<DebugPanel>();
    panel->_inputField = field;
  }
  ~PanelScene() override { CmdEvent::ResetStatics(); }
  void BuildRegistry() {
    auto* go = world.CreateGameObject("CmdCommander");
    go->AddComponent<AllCodesInformer>();
    go->AddComponent<CmdCommander>()->MainConstruct();
    for (const char* code : {"NextLevel", "PrevLevel", "FillPictures", "SetLevel", "CompleteLevel"}) {
      std::string tag = code;
      handlers.push_back(CmdEvent::Create(code, CmdEvent::ArgsAction([this, tag](const engine::Args* args) {
                                            std::string call = tag;
                                            if (args == nullptr) call += " null";
                                            else if (const auto* n = args->TryGet<std::int32_t>(0)) call += " " + std::to_string(*n);
                                            else call += " ?";
                                            calls.push_back(call);
                                          }),
                                          nullptr));
    }
  }
};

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
    calls.clear();
    field->SetText(c.text);
    panel->SetLevel();
    EXPECT_EQ(calls, c.calls) << '"' << c.text << '"';
  }
}

TEST_F(PanelScene, TheButtonsFireTheirCommands) {
  BuildRegistry();
  panel->NextLevel();
  panel->PrevLevel();
  panel->CompleteLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"NextLevel null", "PrevLevel null", "FillPictures null"}));
}

TEST_F(PanelScene, WithoutARegistryNothingIsRaisedAndNothingLogged) {
  engine::ScopedLogCapture capture;
  field->SetText("5");
  panel->NextLevel();
  panel->PrevLevel();
  panel->CompleteLevel();
  panel->SetLevel();
  EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
