// The promotion fixture scene as the game runs it: the simulated library with its promotion server
// on the shipped content, the kit started by the game's start-up hook before the scene loads, the
// slot shown once the kit is Done. The first run downloads the creatives and shows the garden
// picture (its pixels on the screen); a second run on the same data folder downloads nothing and
// shows it again. Without the start-up hook the scene says so and shows nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/data_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layers.hpp"
#include "framework/managers/network.hpp"
#include "kit/config/yorvo_kit_build_settings.hpp"
#include "kit/kit_statics.hpp"
#include "kit/kit_types.hpp"
#include "kit/managers/qv_manager.hpp"
#include "native/publisher_config.hpp"
#include "native/publisher_library.hpp"
#include "puzzle/puzzle_types.hpp"
#include "shell/cross_promo/cross_promo_start.hpp"
#include "shell/shell_types.hpp"
#include "shell/startup/game_startup.hpp"
#include "tests/shell/support/shell_fixture.hpp"

namespace {

class FixtureCrossPromoTest : public shelltest::ShellFixture {
 public:
  ~FixtureCrossPromoTest() override {
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    Quelvar::Core::Network::Reset();
  }

  // One run of the game on the fixture scene (with the game's start-up hooks, as the application
  // registers them, unless `hooks` is false), up to the frame the scene is loaded.
  void Load(bool hooks = true) {
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    Quelvar::Core::Network::Reset();
    Restart();
    World().ScreenData().width = 540;
    World().ScreenData().height = 960;
    engine::RegisterEngineTypes();
    RegisterPuzzleTypes();
    RegisterShellTypes();
    YorvoKitInternal::RegisterKitTypes();
    const std::string content = std::string(PUZZLE_SOURCE_DIR) + "/content";
    engine::SortingLayers::Of(World()).LoadFile(content + "/settings/sorting_layers.json");
    engine::InstallDataLayer(World(), engine::DataLayerSettings{content + "/resources", "Scenes", ""});
    auto config = native::PublisherConfig::Load(content + "/native/publisher.json");
    config.initStepFrames = 1;
    library_ = std::make_unique<native::PublisherLibrary>(World(), config, Dir());
    if (hooks) GameStartup::RegisterHooks(World());
    World().Boot();
    World().Scenes().LoadScene("FixtureCrossPromo", engine::LoadSceneMode::Additive);
    Step();
    start_ = World().FindObjectOfType<Game::Bootstrap::CrossPromoStart>();
    ASSERT_NE(start_, nullptr);
  }

  // One run until the slot was asked to show (or 20 s of real time), the kit started once, by the
  // hook, with the build's application key.
  void Run() {
    Load();
    ASSERT_FALSE(HasFatalFailure());
    auto& http = engine::HttpClient::Of(World());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!start_->Shown() && std::chrono::steady_clock::now() < end) {
      http.WaitForWorker(std::chrono::milliseconds(20));
      Step();
    }
    ASSERT_TRUE(start_->Shown()) << "the slot was never shown";
    Step();
    EXPECT_EQ(YorvoKitInternal::QVManager::Instance().InitCount, 1);
    EXPECT_EQ(YorvoKitInternal::QVManager::Instance().Config()->appKey, YorvoKitInternal::YorvoKitBuildSettings::AppKey());
    EXPECT_EQ(log.Errors(), 0);
  }

  std::vector<nlohmann::json> ServerLog() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(std::filesystem::path(Dir()) / "promo_server.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  int Downloads() {
    int n = 0;
    for (const auto& l : ServerLog()) n += l["path"].get<std::string>().rfind("/promo/creative/", 0) == 0;
    return n;
  }

  // The colour at the middle of the screen's left quarter-slot, and the sun's place.
  void ExpectGardenOnScreen() {
    const engine::RgbaImage screen = engine::RenderSystem::Of(World()).RenderScreen().ToImage();
    ASSERT_EQ(screen.width, 540);
    struct Probe {
      int x, y;
      int r, g, b;
    };
    // The slot is 720 x 480 of 1080 x 1920 in the middle: 360 x 240 pixels from (90, 360). The
    // garden picture: sky (120, 190, 240) above 3/5, grass (70, 150, 60) below, a sun right of middle.
    const std::vector<Probe> probes = {
        {120, 380, 120, 190, 240}, {200, 580, 70, 150, 60}, {342, 444, 250, 210, 60}, {20, 20, 0x20, 0x30, 0x4A}};
    for (const auto& p : probes) {
      const std::uint8_t* px = screen.At(p.x, p.y);
      EXPECT_NEAR(px[0], p.r, 3) << p.x << "," << p.y;
      EXPECT_NEAR(px[1], p.g, 3) << p.x << "," << p.y;
      EXPECT_NEAR(px[2], p.b, 3) << p.x << "," << p.y;
    }
  }

  std::unique_ptr<native::PublisherLibrary> library_;
  Game::Bootstrap::CrossPromoStart* start_ = nullptr;
};

TEST_F(FixtureCrossPromoTest, TheSlotShowsThePictureAndASecondRunDownloadsNothing) {
  Run();
  ExpectGardenOnScreen();
  EXPECT_EQ(Downloads(), 4);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Dir()) / "crosspromo_city.mp4"));

  Run();
  ExpectGardenOnScreen();
  EXPECT_EQ(Downloads(), 4) << "the second run fetched a creative again";
  std::vector<nlohmann::json> requests;
  for (const auto& l : ServerLog()) {
    if (l["path"] == "/promo/v1") requests.push_back(l);
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["body"], "");
  EXPECT_EQ(requests[1]["body"], R"(["city"])") << "the cached video's id goes with the request";
}

TEST_F(FixtureCrossPromoTest, WithoutTheStartUpHookTheSceneSaysSoAndShowsNothing) {
  Load(false);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_FALSE(start_->Shown());
  EXPECT_EQ(YorvoKitInternal::QVManager::Instance().InitCount, 0) << "the scene started the kit itself";
  int named = 0;
  for (const auto& e : log.Entries()) {
    named += e.level == engine::LogLevel::Error && e.message.find("YorvoKitApp.init") != std::string::npos;
  }
  EXPECT_EQ(named, 1) << "one error naming the missing start-up hook";
  EXPECT_TRUE(ServerLog().empty()) << "the promotion server was asked";
}

}  // namespace
