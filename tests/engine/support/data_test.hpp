#pragma once
// The fixture of the data-layer tests: a world whose resource store reads the test fixtures, the test
// types registered, and the log captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resource_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "data_types.hpp"

namespace enginetest {

class DataTest : public ::testing::Test {
 protected:
  DataTest() {
    RegisterDataTestTypes();
    engine::ResourceStore::Current().SetContentRoot(FixtureRoot());
    Piece::journal = &journal;
  }
  ~DataTest() override { Piece::journal = nullptr; }

  static std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  std::string LogText() const {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message + "\n";
    return out;
  }

  std::vector<std::string> journal;  // outlives the world, whose teardown may still write
  engine::ScopedLogCapture log;
  engine::World world;
};

}  // namespace enginetest
