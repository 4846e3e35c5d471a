// The installs of development builds: the screenshot maker made from its settings prefab on request,
// refused in other builds, and never made from settings that do not read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "devtools/debug_panel/debug_panel.hpp"
#include "devtools/development_tools.hpp"
#include "devtools/devtools_types.hpp"
#include "devtools/screenshot_maker/screen_shot_maker.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/debug_tools_holder.hpp"
#include "framework/ui/ui_panel_base.hpp"

namespace {

namespace fs = std::filesystem;
using devtools::DevelopmentTools;
using engine::RuntimePlatform;
using Quelvar::ScreenshotMaker::ScreenShotMaker;

// Builds a booted world whose only differences between tests are the development flag and the
// content folder. The types and the data layer are in place before Boot, so that prefabs can be
// read afterwards.
std::unique_ptr<engine::World> MakeWorld(bool development, const std::string& contentRoot) {
  engine::RegisterEngineTypes();
  Quelvar::Core::RegisterFrameworkTypes();
  Quelvar::Core::GameDebug::RegisterDevtoolsTypes();
  engine::WorldOptions options;
  options.app.developmentBuild = development;
  auto world = std::make_unique<engine::World>(options);
  engine::InstallDataLayer(*world, {contentRoot});
  world->Boot();
  return world;
}

// Joined by the compiler from adjacent literals, so PUZZLE_SOURCE_DIR must itself expand to a
// string literal.
const std::string kContent = PUZZLE_SOURCE_DIR "/content/resources";

// Runs the same request in both kinds of build. A development build returns one maker that carries
// the given path and logs no error; another build returns null, creates nothing and logs exactly
// one error that names the reason.
TEST(DevelopmentTools, TheScreenShotMakerIsMadeOnlyInADevelopmentBuild) {
  for (bool development : {true, false}) {
    SCOPED_TRACE(development ? "development build" : "other build");
    auto world = MakeWorld(development, kContent);
    // Capturing starts once the world exists, so messages from its boot do not count towards the
    // errors.
    engine::ScopedLogCapture log;
    ScreenShotMaker* maker = DevelopmentTools::InstallScreenShotMaker(*world, "/tmp/shots");
    EXPECT_EQ(maker != nullptr, development);
    EXPECT_EQ(world->FindObjectsOfType<ScreenShotMaker>().size(), development ? 1u : 0u);
    if (maker) EXPECT_EQ(maker->_ScreenShotPath, "/tmp/shots");
    EXPECT_EQ(log.Errors(), development ? 0 : 1);
    if (!development) EXPECT_TRUE(log.Contains("development builds"));
  }
}

// The shipped settings: the stores' portrait sizes with their platforms, taken on every platform.
TEST(DevelopmentTools, TheShippedSettingsHoldTheStoresPortraitSizes) {
  // Only the listed sizes are required: further entries in the settings would not fail this test,
  // but losing or disabling one of these five would.
  auto world = MakeWorld(true, kContent);
  ScreenShotMaker* maker = DevelopmentTools::InstallScreenShotMaker(*world, "/tmp/shots");
  ASSERT_TRUE(maker);
  EXPECT_TRUE(maker->MakeScreenshotsForAllPlatforms);
  EXPECT_EQ(maker->ScreenShotKey, engine::KeyCode::F1);
  EXPECT_TRUE(maker->DontDestroy);
  struct Store {
    float w, h;
    RuntimePlatform platform;
  };
  for (const Store& s : std::vector<Store>{{1080, 1920, RuntimePlatform::Android},
                                           {1242, 2208, RuntimePlatform::IPhonePlayer},
                                           {1242, 2688, RuntimePlatform::IPhonePlayer},
                                           {1290, 2796, RuntimePlatform::IPhonePlayer},
                                           {2048, 2732, RuntimePlatform::IPhonePlayer}}) {
    // Sizes are compared exactly, which is sound because whole numbers this small have an exact
    // float value.
    auto entry = std::find_if(maker->ScreenShotSizes.begin(), maker->ScreenShotSizes.end(), [&](const auto& e) {
      return e.Size.x == s.w && e.Size.y == s.h;
    });
    // Ends the test when the size is absent, because the next lines read through the iterator.
    ASSERT_NE(entry, maker->ScreenShotSizes.end()) << s.w << "x" << s.h;
    EXPECT_TRUE(entry->Enable) << entry->Name;
    // Compares the whole list, so an entry that names a second platform fails too.
    EXPECT_EQ(entry->EnabledPlatforms, std::vector<RuntimePlatform>{s.platform}) << entry->Name;
    // EntryProblem returns a text describing what is wrong with an entry; an empty text means it
    // can be used.
    EXPECT_TRUE(ScreenShotMaker::EntryProblem(*entry).empty()) << entry->Name;
  }
}

// Settings that do not read: an error naming the file (and the field, where one is wrong), no maker,
// and the world steps on.
TEST(DevelopmentTools, SettingsThatDoNotReadMakeNoMaker) {
  // The process id keeps runs at the same time out of each other's folder, and the removal clears
  // what an earlier run with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("devtools-settings-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Debug");
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::vector<std::string> errorHas;
  };
  // Each prefab breaks one thing: a word where a number belongs, a word where a size belongs, an
  // unknown platform name, or an empty component list. The last case has no file. The first three
  // must report both the file and the field.
  const std::vector<Case> cases = {
      {"WrongFrames", R"({"name": "M", "components": [{"type": "ScreenShotMaker", "fields": {"frames": "thirty"}}]})",
       {"WrongFrames.prefab", "frames"}},
      {"WrongSize", R"({"name": "M", "components": [{"type": "ScreenShotMaker", "fields": {"ScreenShotSizes": [{"Name": "a", "Size": "big"}]}}]})",
       {"WrongSize.prefab", "Size"}},
      {"WrongPlatform", R"({"name": "M", "components": [{"type": "ScreenShotMaker", "fields": {"ScreenShotSizes": [{"Name": "a", "EnabledPlatforms": ["Phone"]}]}}]})",
       {"WrongPlatform.prefab", "EnabledPlatforms"}},
      {"NoMaker", R"({"name": "M", "components": []})", {"NoMaker", "no ScreenShotMaker"}},
      {"Missing", nullptr, {"Missing", "no screenshot settings"}},
  };
  for (const Case& c : cases) {
    if (c.text) std::ofstream(root / "Debug" / (std::string(c.name) + ".prefab")) << c.text;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto world = MakeWorld(true, root.string());
    engine::ScopedLogCapture log;
    // The settings are named without the extension: "Debug/WrongSize" is read from
    // WrongSize.prefab in the Debug folder written above.
    EXPECT_EQ(DevelopmentTools::InstallScreenShotMaker(*world, "/tmp/shots", std::string("Debug/") + c.name), nullptr);
    EXPECT_TRUE(world->FindObjectsOfType<ScreenShotMaker>().empty());
    // Errors are joined into one text, so the expected parts may come from different messages.
    // Entries of other levels are left out, which means a mere warning would not satisfy the
    // check.
    std::string errors;
    for (const auto& e : log.Entries()) {
      if (e.level == engine::LogLevel::Error) errors += e.message + "\n";
    }
    for (const std::string& part : c.errorHas) EXPECT_NE(errors.find(part), std::string::npos) << part << " in:\n" << errors;
    // A few frames show that the refused settings left nothing behind that breaks the update.
    world->StepFrames(3, 1.0f / 60.0f);
  }
  // The checks above are EXPECTs, which let the test go on, so the folder is removed even when one
  // of them fails.
  fs::remove_all(root);
}

}  // namespace

namespace {

using Quelvar::Core::Ui::DebugToolsHolder;

// Holds the two handles as the settings fold-out does.
class TestHolder : public engine::Component, public DebugToolsHolder {
 public:
  engine::Handle<Quelvar::Core::Ui::UiPanelBase> _debugPanel;
  engine::Handle<engine::GraphicRaycaster> _debugRaycaster;
  // Counts the deliveries, which tells a holder that was never answered from one that was handed
  // empty handles.
  int handed = 0;
  void SetDebugTools(engine::Handle<Quelvar::Core::Ui::UiPanelBase> debugPanel,
                     engine::Handle<engine::GraphicRaycaster> debugRaycaster) override {
    _debugPanel = debugPanel;
    _debugRaycaster = debugRaycaster;
    ++handed;
  }
};

// The installer that answers holders is static, so it is reset on both sides of each test; an
// offer left over from one would answer the requests of the next.
struct DebugHandles : ::testing::Test {
  DebugHandles() { DebugToolsHolder::ResetInstaller(); }
  ~DebugHandles() override { DebugToolsHolder::ResetInstaller(); }
};

// InstallDebugPanel reports through its result whether the holder was served. Outside development
// builds the holder is not called at all, its handles stay empty and no panel exists in the world.
TEST_F(DebugHandles, ADevelopmentBuildHandsOverTheHiddenPanelAndItsRayCaster) {
  for (bool development : {true, false}) {
    SCOPED_TRACE(development ? "development build" : "other build");
    auto world = MakeWorld(development, kContent);
    auto* holder = world->CreateGameObject("FoldOut")->AddComponent<TestHolder>();
    engine::ScopedLogCapture log;
    EXPECT_EQ(DevelopmentTools::InstallDebugPanel(*world, *holder), development);
    EXPECT_EQ(holder->handed, development ? 1 : 0);
    EXPECT_EQ(world->FindObjectsOfType<Quelvar::Core::GameDebug::DebugPanel>(true).size(), development ? 1u : 0u);
    if (!development) {
      EXPECT_FALSE(holder->_debugPanel);
      EXPECT_TRUE(log.Contains("development builds"));
      // The rest looks into the panel, which exists only in the development case.
      continue;
    }
    // The holder knows the panel only by its base type, so the cast checks that it really is the
    // debug panel.
    auto* panel = dynamic_cast<Quelvar::Core::GameDebug::DebugPanel*>(holder->_debugPanel.Get());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(holder->_debugRaycaster);
    // Comparing the objects' addresses proves that the ray caster sits on the panel's own object
    // and not on some other canvas.
    EXPECT_EQ(&holder->_debugRaycaster->GetGameObject(), &panel->GetGameObject()) << "the ray caster of the panel's canvas";
    ASSERT_TRUE(panel->m_dummy);
    EXPECT_FALSE(panel->m_dummy->ActiveSelf()) << "made hidden: nothing shows the panel";
    EXPECT_TRUE(panel->_inputField);
    // A second holder gets the same panel.
    auto* second = world->CreateGameObject("Other")->AddComponent<TestHolder>();
    // The first panel is reused: both handles lead to the same object, so asking again must not
    // load a second copy.
    ASSERT_TRUE(DevelopmentTools::InstallDebugPanel(*world, *second));
    EXPECT_EQ(second->_debugPanel.Get(), holder->_debugPanel.Get());
    EXPECT_EQ(log.Errors(), 0);
  }
}

// The offer answers a holder that asks; without it (other builds, or before it) the request reaches
// nobody and creates nothing.
TEST_F(DebugHandles, AHolderThatAsksGetsThemOnlyWhenOffered) {
  auto world = MakeWorld(true, kContent);
  auto* holder = world->CreateGameObject("FoldOut")->AddComponent<TestHolder>();
  // Asked before any offer, the request is simply dropped; it is not remembered and served later,
  // which is why the holder has to ask again below.
  holder->RequestDebugTools();
  EXPECT_EQ(holder->handed, 0);
  EXPECT_TRUE(world->FindObjectsOfType<Quelvar::Core::GameDebug::DebugPanel>(true).empty());
  // The offer only registers who will answer. The panel is created at the next request, so a world
  // in which nobody asks never carries one.
  DevelopmentTools::OfferDebugPanel();
  EXPECT_TRUE(world->FindObjectsOfType<Quelvar::Core::GameDebug::DebugPanel>(true).empty()) << "the offer makes nothing";
  holder->RequestDebugTools();
  EXPECT_EQ(holder->handed, 1);
  EXPECT_TRUE(holder->_debugPanel);
  EXPECT_TRUE(holder->_debugRaycaster);
}

}  // namespace
