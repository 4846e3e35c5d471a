#pragma once
// A world on a fresh persistent data folder of its own (removed afterwards), the log captured and the
// shell's statics (records, toggles, haptics) reset before and after each test. Restart() makes a new
// world on the same folder, as a new run of the application would.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/ui/core_ui_events.hpp"
#include "framework/util/logger.hpp"
#include "shell/haptics/android_vibration.hpp"
#include "shell/haptics/vibro_manager.hpp"
#include "shell/records/player.hpp"
#include "shell/records/settings.hpp"

namespace shelltest {

inline constexpr float kDt = 1.0f / 60.0f;

inline void ResetShellStatics() {
  Game::Data::Player::Reset();
  Game::Data::Settings::Reset();
  Quelvar::Core::Ui::CoreUiEvents::Reset();
  Quivra::VibroManager::Reset();
  Quivra::AndroidVibration::Reset();
  Quelvar::Core::Ui::Logger::SetLogLevel(Quelvar::Core::Ui::LogLevel::Log);
  engine::Json::ResetDefaults();
}

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() : dir_(MakeDir()) {
    engine::Log::SetConsoleOutput(false);
    ResetShellStatics();
    Restart();
  }
  ~ShellFixture() override {
    world_.reset();
    ResetShellStatics();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A new world on the same data folder; the records are forgotten as at a new process start.
  virtual void Restart() {
    world_.reset();
    ResetShellStatics();
    engine::WorldOptions options;
    options.app.persistentDataPath = dir_.string();
    options.app.version = version_;
    options.firstScene = firstScene_;
    world_ = std::make_unique<engine::World>(options);
  }

  engine::World& World() { return *world_; }
  virtual void Step(int frames = 1) { world_->StepFrames(frames, kDt); }

  std::string Dir() const { return dir_.string(); }
  std::string Read(const std::string& relative) const {
    std::ifstream in(dir_ / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  nlohmann::json ReadJson(const std::string& relative) const { return nlohmann::json::parse(Read(relative)); }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << content;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(dir_ / relative); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(dir_ / relative); }
  // The preference store as last written to its file.
  nlohmann::json SavedPreferences() const {
    std::string text = Read("preferences.json");
    return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
  }

  std::string version_ = "1.0.0";
  // The scene Boot loads first (none by default).
  std::string firstScene_;
  engine::ScopedLogCapture log;

 private:
  static std::filesystem::path MakeDir() {
    static std::atomic<int> counter{0};
    auto p = std::filesystem::temp_directory_path() /
             ("shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace shelltest
