#pragma once
// The publisher kit started for a game test, as the game starts it: the scriptable native library on
// a data folder of its own (analytics.jsonl lands there), the application key set, frames stepped
// until the kit reports initialised. The test owns the session; it removes its folder at the end.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/config/yorvo_kit_config.hpp"
#include "kit/yorvo_kit.hpp"
#include "native/scriptable_publisher_library.hpp"

namespace testsupport {

class KitSession {
 public:
  // A quick library: a state every frame, ads that close after two frames, the shipped remote config
  // (with `gameSettings`, when given, as its game settings).
  static native::PublisherConfig FastConfig(const std::string& gameSettings = "") {
    native::PublisherConfig c;
    c.initStepFrames = 1;
    c.adCloseFrames = 2;
    c.supportResultFrames = 1;
    std::ifstream in(std::string(PUZZLE_SOURCE_DIR) + "/content/native/remote_config.json", std::ios::binary);
    nlohmann::json remote = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!gameSettings.empty()) remote["game_settings"] = nlohmann::json::parse(gameSettings);
    c.remoteConfigText = remote.dump();
    return c;
  }

  // `folder` empty: a fresh folder of the session's own.
  KitSession(engine::World& world, native::PublisherConfig config, std::string folder = {})
      : ownFolder_(folder.empty()), folder_(ownFolder_ ? FreshFolder() : std::move(folder)) {
    library_ = std::make_unique<native::ScriptablePublisherLibrary>(world, std::move(config), folder_);
  }
  ~KitSession() {
    library_.reset();
    if (ownFolder_) {
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    }
  }

  // Starts the kit and steps until it is initialised.
  void Start(const std::function<void()>& step) {
    auto config = std::make_shared<YorvoKitInternal::YorvoKitConfig>();
    config->appKey = "wobtrek";
    YorvoKit::init(config);
    for (int i = 0; i < 240 && !YorvoKit::isInitialized(); ++i) step();
    ASSERT_TRUE(YorvoKit::isInitialized()) << "the kit never initialised";
  }

  native::ScriptablePublisherLibrary& Library() { return *library_; }

  // The analytics lines of that call ("trackLevelStarted", ...), or all of them.
  std::vector<nlohmann::json> Analytics(const std::string& call = "") const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(std::filesystem::path(folder_) / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (call.empty() || j.value("call", "") == call) lines.push_back(j);
    }
    return lines;
  }

 private:
  static std::string FreshFolder() {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("kit_session_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
  }

  bool ownFolder_;
  std::string folder_;
  std::unique_ptr<native::ScriptablePublisherLibrary> library_;
};

}  // namespace testsupport
