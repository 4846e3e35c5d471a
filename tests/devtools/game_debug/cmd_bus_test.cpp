/*
 * Exercises the debug command bus, where handlers created for a code are filed with a commander
 * and run when that code is fired. A commander takes its configs from the informer on its own
 * object during MainConstruct, and only handlers created after that are filed. The first group
 * uses fixed configs to pin down order, arguments, failures, lifetime and the separation from the
 * game's own call events. The second reads configurations from resource folders, both the shipped
 * ones and a damaged one. The bus is static, so the fixtures reset it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "devtools/devtools_types.hpp"
#include "devtools/game_debug/cmd_commander.hpp"
#include "devtools/game_debug/cmd_config.hpp"
#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/cmd_informer.hpp"
#include "devtools/game_debug/type_debug_commands.hpp"
#include "devtools/game_debug/widgets/gui_body.hpp"
#include "engine/assets/asset_types.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "framework/call_event/call_event.hpp"
#include "framework/call_event/call_event_maintenance.hpp"
#include "framework/framework_types.hpp"

namespace {

using namespace Quelvar::Core::GameDebug;
using Quelvar::Core::CallEvent::CallEvent;
using Quelvar::Core::CallEvent::CallEventConfig;
using Quelvar::Core::CallEvent::CallEventInformer;
using Quelvar::Core::CallEvent::CallEventMaintenance;

// The start of the warning for an unknown code; a test appends the code and the closing words to
// get the whole message.
const char* kRed = "<color=red> CALL EVENT: Not found debug name code ";

// Name and code differ on purpose, "A name" against "A", so a test can tell which of the two an
// event reports.
std::shared_ptr<CmdConfig> Config(const std::string& code, bool active) {
  auto c = std::make_shared<CmdConfig>();
  c->Name = code + " name";
  c->CodeName = code;
  c->IsActive = active;
  c->Description = code + " description";
  return c;
}

// A debug informer with fixed configs in place of the resource folder.
class FixedCmdInformer : public CmdInformer {
 public:
  // One active and one inactive code; any other code has no config at all. Init calls DataReset
  // itself, so the counter shows how often the informer was set up.
  void Init() override {
    Configs = {Config("A", true), Config("Off", false)};
    DataReset();
  }
  void DataReset() override { ++resets; }
  int resets = 0;
};

// Knows the same code "A" as the debug informer, so the two registries would clash if they shared
// their handlers.
class GameInformer : public CallEventInformer {
 public:
  void Init() override {
    auto c = std::make_shared<CallEventConfig>();
    c->CodeName = "A";
    c->IsActive = true;
    Configs = {c};
  }
};

// The commander is created but not constructed, leaving each test to choose the moment at which
// the bus becomes live.
class CmdBus : public ::testing::Test {
 public:
  // Both buses are reset, since a test here may also build a game registry.
  void SetUp() override {
    CallEvent::ResetStatics();
    CmdEvent::ResetStatics();
    auto* go = world.CreateGameObject("CmdCommander");
    informer = go->AddComponent<FixedCmdInformer>();
    commander = go->AddComponent<CmdCommander>();
  }
  void TearDown() override {
    CallEvent::ResetStatics();
    CmdEvent::ResetStatics();
  }

  // Files a handler that appends its tag to the trace, so the trace shows which handlers ran and
  // in what order. The caller keeps the returned event.
  std::shared_ptr<CmdEvent> Register(const std::string& code, const std::string& tag) {
    return CmdEvent::Create(code, CallEvent::PlainAction([this, tag] { trace.push_back(tag); }), nullptr);
  }

  engine::World world;
  FixedCmdInformer* informer = nullptr;
  CmdCommander* commander = nullptr;
  std::vector<std::string> trace;
};

// Handlers run grouped by event: "a1 again" was added after a2 was created, yet it runs before a2
// because it belongs to the first event.
TEST_F(CmdBus, ConstructUsesTheDebugInformerAndFilesDebugCommands) {
  commander->MainConstruct();
  EXPECT_EQ(commander->GetCallEventInformer(), informer);
  EXPECT_EQ(informer->resets, 1);
  auto a = Register("A", "a1");
  auto a2 = Register("A", "a2");
  a->Add("A", CallEvent::PlainAction([this] { trace.push_back("a1 again"); }));
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a1 again", "a2"}));
  EXPECT_EQ(a->NameEvent(), "A name");
  // Two, although three actions ran: the list holds events, and the first event carries two
  // actions.
  EXPECT_EQ(commander->DictionaryActions().at("A")->events.size(), 2u);
  // DeInit takes only its own event off the list; the other event under the same code keeps
  // running.
  a2->DeInit();
  trace.clear();
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a1 again"}));
}

// One event mixes both kinds of action. Firing without arguments hands the array form a null
// pointer, so such a handler must check before reading; the plain form runs either way and sees no
// arguments.
TEST_F(CmdBus, ArgumentsReachArrayHandlersAndNullForTheShortForm) {
  commander->MainConstruct();
  std::vector<std::string> seen;
  auto ev = CmdEvent::Create("A", CallEvent::ArgsAction([&](const engine::Args* args) {
                               if (args == nullptr) {
                                 seen.push_back("null");
                               } else if (const auto* n = args->TryGet<int>(0)) {
                                 seen.push_back(std::to_string(*n));
                               }
                             }),
                             nullptr);
  ev->Add("A", CallEvent::PlainAction([&] { seen.push_back("plain"); }));
  CmdEvent::Execute("A", "");
  CmdEvent::Execute("A", "", engine::Args::Of(12));
  EXPECT_EQ(seen, (std::vector<std::string>{"null", "plain", "12", "plain"}));
}

TEST_F(CmdBus, FailuresAreThoseOfTheCallEventRegistry) {
  commander->MainConstruct();
  engine::ScopedLogCapture capture;
  // An inactive code is still known, which is why firing it stays silent instead of warning as an
  // unknown code does.
  auto off = Register("Off", "off");
  CmdEvent::Execute("Off", "");  // inactive: nothing runs, nothing is logged
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Entries().empty());
  off->ForceExecute(nullptr);  // forced, as the widgets do, it runs
  EXPECT_EQ(trace, (std::vector<std::string>{"off"}));

  trace.clear();
  // An exception ends the walk through the list: "before" has run, "after" is never reached. It
  // does not escape from Execute but becomes one warning that carries its text.
  auto before = Register("A", "before");
  auto thrower = CmdEvent::Create("A", CallEvent::PlainAction(+[] { throw std::runtime_error("boom"); }), nullptr);
  auto after = Register("A", "after");
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
  // Checked with ASSERT because the next lines index the first entry. It also shows that the
  // inactive code above added nothing.
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(capture.Entries()[0].message.find("Message Error: boom</color>"), std::string::npos);

  thrower->DeInit();  // the next firing walks the whole list again
  trace.clear();
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));

  CmdEvent::Execute("Unknown", "");
  EXPECT_TRUE(capture.Contains(std::string(kRed) + "Unknown in dictionary debug manager</color>"));

  // "NoConfig" has no config, so its event can be created but is not filed.
  auto orphan = Register("NoConfig", "orphan");
  EXPECT_FALSE(commander->IsHaveCallEvent(orphan));
}

TEST_F(CmdBus, UnboundBeforeMainConstructAndAfterDestroySilently) {
  engine::ScopedLogCapture capture;
  // Created while no commander is bound. The later MainConstruct does not pick it up, so
  // registration has to follow construction.
  auto early = Register("A", "early");
  CmdEvent::Execute("A", "");
  // Without a bound commander even an unknown code gives no warning; that message comes only from
  // a live registry.
  CmdEvent::Execute("Unknown", "");
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(capture.Entries().empty());

  commander->MainConstruct();
  auto a = Register("A", "a");
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));  // the early one was never filed

  world.Destroy(&commander->GetGameObject());
  // The step lets the destruction take effect, and clearing the sink drops whatever was logged
  // until then, so the last check covers only the firings that follow.
  world.Step(0.016f);
  capture.Sink().Clear();
  CmdEvent::Execute("A", "");
  CmdEvent::Execute("Unknown", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(capture.Entries().empty());
}

// Both registries are live at once and both know "A". Each refuses the other's event, and firing
// on one bus runs only that bus's handler.
TEST_F(CmdBus, DebugAndGameCodesNeverMeet) {
  commander->MainConstruct();
  auto* go = world.CreateGameObject("CallEventMaintenance");
  go->AddComponent<GameInformer>();
  auto* game = go->AddComponent<CallEventMaintenance>();
  game->MainConstruct();

  // A game event is made and then filed through Init, whereas debug events come from
  // CmdEvent::Create.
  auto gameEvent = std::make_shared<CallEvent>();
  gameEvent->Init("A", CallEvent::PlainAction([this] { trace.push_back("game"); }));
  auto debugEvent = Register("A", "debug");
  EXPECT_FALSE(game->IsHaveCallEvent(debugEvent));
  EXPECT_FALSE(commander->IsHaveCallEvent(gameEvent));

  CallEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"game"}));
  trace.clear();
  CmdEvent::Execute("A", "");
  EXPECT_EQ(trace, (std::vector<std::string>{"debug"}));
}

// The order inside Create differs between the two forms: with the plain form the widget is set
// before OnInit is raised, with the argument form only afterwards. A subscriber to OnInit
// therefore has to cope with a null widget.
TEST_F(CmdBus, OnInitSeesTheWidgetOnlyWithThePlainActionForm) {
  commander->MainConstruct();
  auto widget = std::make_shared<GUIBody>();
  std::vector<bool> sawWidget;
  CmdEvent::CmdInitEvent::Handler watch([&](const std::string&, const std::shared_ptr<CmdEvent>& ev) {
    sawWidget.push_back(ev->GetGUIBody() != nullptr);
  });
  CmdEvent::OnInit += watch;
  auto withArgs = CmdEvent::Create("A", CallEvent::ArgsAction([](const engine::Args*) {}), widget);
  auto plain = CmdEvent::Create("A", CallEvent::PlainAction([] {}), widget);
  EXPECT_EQ(sawWidget, (std::vector<bool>{false, true}));
  EXPECT_EQ(withArgs->GetGUIBody(), widget);  // both hold it afterwards
  EXPECT_EQ(plain->GetGUIBody(), widget);
  EXPECT_TRUE(commander->IsHaveCallEvent(withArgs));
  EXPECT_TRUE(commander->IsHaveCallEvent(plain));
}

}  // namespace

// ---- the shipped debug configurations, loaded from the resource store ----

namespace {

// Only registers the types and resets the bus. Each test makes its own world, because the two read
// from different content folders.
class ShippedDebugConfigs : public ::testing::Test {
 public:
  void SetUp() override {
    engine::RegisterAssetTypes();
    Quelvar::Core::RegisterFrameworkTypes();
    RegisterDevtoolsTypes();
    CmdEvent::ResetStatics();
  }
  void TearDown() override { CmdEvent::ResetStatics(); }
};

// Configs are compared by position, so the order in which they load is checked too: alphabetical
// by code, as listed here.
TEST_F(ShippedDebugConfigs, TheSixDebugCodesShipActive) {
  engine::World world;
  engine::InstallDataLayer(world, {PUZZLE_SOURCE_DIR "/content/resources"});
  engine::ScopedLogCapture capture;
  auto* commander = world.CreateGameObject("CmdCommander")->AddComponent<CmdCommander>();
  commander->MainConstruct();
  const std::vector<std::string> codes = {TypeDebugCommands::CompleteLevel, TypeDebugCommands::FillPictures,
                                          TypeDebugCommands::NextLevel,     TypeDebugCommands::PrevLevel,
                                          TypeDebugCommands::RestartLevel,  TypeDebugCommands::SetLevel};
  const auto& configs = commander->GetCallEventInformer()->Configs;
  // A different count ends the test before the loop can index past the end of the configs.
  ASSERT_EQ(configs.size(), codes.size());
  // The commander hands out the base informer type; the cast proves that it found the debug
  // informer on its object and gives access to the lookup by code.
  auto* informer = dynamic_cast<CmdInformer*>(commander->GetCallEventInformer());
  ASSERT_NE(informer, nullptr);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(configs[i]->CodeName, codes[i]);
    EXPECT_EQ(configs[i]->Name, codes[i]);
    EXPECT_TRUE(configs[i]->IsActive) << codes[i];
    EXPECT_NE(informer->GetConfig(codes[i]), nullptr) << codes[i];
  }
  EXPECT_EQ(informer->GetConfig("StartLevel"), nullptr);  // a game code is no debug code
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(ShippedDebugConfigs, ABrokenFileRefusesItsCodeOnly) {
  const auto root = std::filesystem::temp_directory_path() / ("devtools-configs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "DebugConfigs");
  // The stream is a temporary that closes at the end of the statement, so each file is fully
  // written before the data layer reads it.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / "DebugConfigs" / name) << text; };
  write("NextLevel.asset", R"({"type": "CmdConfig", "fields": {"Name": "NextLevel", "CodeName": "NextLevel", "IsActive": true, "Description": ""}})");
  // Cut off in the middle of a string, so the text cannot be parsed, while its neighbour stays
  // valid.
  write("SetLevel.asset", R"({"type": "CmdConfig", "fields": {"Name": "SetLevel", "CodeName": "SetLev)");
  {
    // The inner block ends the world and everything loaded from the folder before the folder is
    // deleted.
    engine::World world;
    engine::InstallDataLayer(world, {root.string()});
    engine::ScopedLogCapture capture;
    auto* commander = world.CreateGameObject("CmdCommander")->AddComponent<CmdCommander>();
    commander->MainConstruct();
    // The log names the broken file, which is how its refusal can be traced.
    EXPECT_TRUE(capture.Contains("SetLevel.asset"));
    std::vector<std::string> trace;
    auto next = CmdEvent::Create("NextLevel", CallEvent::PlainAction([&] { trace.push_back("next"); }), nullptr);
    auto set = CmdEvent::Create("SetLevel", CallEvent::PlainAction([&] { trace.push_back("set"); }), nullptr);
    // With its config refused, SetLevel is treated like a code without one: its event is not filed
    // and firing it runs nothing, while NextLevel works as usual.
    EXPECT_FALSE(commander->IsHaveCallEvent(set));
    CmdEvent::Execute("NextLevel", "");
    CmdEvent::Execute("SetLevel", "");
    EXPECT_EQ(trace, (std::vector<std::string>{"next"}));
  }
  std::filesystem::remove_all(root);
}

}  // namespace
