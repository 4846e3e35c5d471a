#pragma once
// A world with a fresh persistent data folder of its own (removed afterwards) and the log captured:
// the fixture of the data-store, queue and binary-save tests.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/files.hpp"

namespace frameworktest {

class StorageFixture : public ::testing::Test {
 protected:
  StorageFixture() : dir_(MakeDir()) {
    engine::Json::ResetDefaults();
    StartWorld();
  }
  ~StorageFixture() override {
    engine::Files::SetBeforeReplaceHook({});
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A new world on the same data folder, as after a restart of the application.
  void StartWorld() {
    world_.reset();
    engine::WorldOptions options;
    options.app.persistentDataPath = dir_.string();
    world_ = std::make_unique<engine::World>(options);
  }

  std::string Dir() const { return dir_.string(); }
  std::string Read(const std::string& relative) const {
    std::ifstream in(dir_ / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << content;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(dir_ / relative); }

  engine::ScopedLogCapture log;

 private:
  static std::filesystem::path MakeDir() {
    static std::atomic<int> counter{0};
    auto p = std::filesystem::temp_directory_path() /
             ("framework-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace frameworktest
