#pragma once
// A fresh kit in a fresh world for each test: its own data folder, a manual wall clock, the log
// captured, and (on demand) the scriptable native library registered with the bridge. Frames are
// stepped, never slept through; the native thread's callbacks land in the frame they are due in.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/assets/data_layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/kit_statics.hpp"
#include "kit/kit_types.hpp"
#include "kit/yorvo_kit.hpp"
#include "native/scriptable_publisher_library.hpp"

namespace kittest {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr const char* kAppKey = "wobtrek";

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ContentRoot() { return std::string(PUZZLE_SOURCE_DIR) + "/content/resources"; }

inline std::string DefaultRemoteConfig() {
  return ReadText(std::string(PUZZLE_SOURCE_DIR) + "/content/native/remote_config.json");
}

// A quick library: a state every frame, ads that close after two frames, the shipped remote config.
inline native::PublisherConfig FastConfig() {
  native::PublisherConfig c;
  c.initStepFrames = 1;
  c.adCloseFrames = 2;
  c.supportResultFrames = 1;
  c.remoteConfigText = DefaultRemoteConfig();
  return c;
}

inline std::string FreshFolder() {
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              ("kit_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path.string();
}

inline engine::WorldOptions Options(const std::string& folder, std::shared_ptr<engine::ManualWallClock> wall) {
  engine::WorldOptions o;
  o.app.persistentDataPath = folder;
  o.wallClock = std::move(wall);
  return o;
}

class KitFixture : public ::testing::Test {
 public:
  KitFixture()
      : folder_(FreshFolder()), wall_(std::make_shared<engine::ManualWallClock>()), world_(Options(folder_, wall_)) {
    engine::Log::SetConsoleOutput(false);
    engine::RegisterAssetTypes();
    engine::RegisterEngineTypes();
    YorvoKitInternal::RegisterKitTypes();
    engine::InstallDataLayer(world_, engine::DataLayerSettings{ContentRoot(), "Scenes", ""});
    YorvoKitInternal::ResetKitStatics();
  }

  ~KitFixture() override {
    library_.reset();
    YorvoKitInternal::ResetKitStatics();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  native::ScriptablePublisherLibrary& Library(native::PublisherConfig config = FastConfig()) {
    if (!library_) library_ = std::make_unique<native::ScriptablePublisherLibrary>(world_, std::move(config), folder_);
    return *library_;
  }

  void Step(int frames = 1) { world_.StepFrames(frames, kDt); }

  // Steps frames until the condition holds; false after `maxFrames`.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // Starts the kit as the game does, with the application key set.
  std::shared_ptr<YorvoKitInternal::YorvoKitConfig> StartKit(const std::string& appKey = kAppKey) {
    auto config = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
    config->appKey = appKey;
    YorvoKit::init(config);
    return config;
  }

  // Starts the kit and steps until it reports initialised.
  std::shared_ptr<YorvoKitInternal::YorvoKitConfig> InitAndWait() {
    Library();
    auto config = StartKit();
    EXPECT_TRUE(StepUntil([] { return YorvoKit::isInitialized(); })) << "the kit never initialised";
    return config;
  }

  std::vector<nlohmann::json> AnalyticsLines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(std::filesystem::path(folder_) / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // The analytics events of that name that reached the native side.
  std::vector<native::ScriptablePublisherLibrary::Call> Events(const std::string& name) {
    std::vector<native::ScriptablePublisherLibrary::Call> out;
    for (auto& c : Library().CallsOf("trackEvent")) {
      if (c.args.Get<std::string>(0) == name) out.push_back(c);
    }
    return out;
  }

  engine::ScopedLogCapture log_;
  std::string folder_;
  std::shared_ptr<engine::ManualWallClock> wall_;
  engine::World world_;
  std::unique_ptr<native::ScriptablePublisherLibrary> library_;
};

// Runs `work` on a thread of its own while the main thread steps frames, until it is done.
inline void RunOnWorkerWhileStepping(KitFixture* fixture, std::function<void()> work,
                                     const std::function<void()>& step) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline) step();
  worker.join();
  (void)fixture;
}

}  // namespace kittest
