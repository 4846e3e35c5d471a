#pragma once
// Reading the game's record files ("Player", "Settings") of the data store: a file that exists but
// cannot be read, is empty or holds no record of the type is set aside (".corrupt", never over an
// earlier copy) before anything can overwrite it, with an error naming the file. Static helpers of
// the records; main thread.

#include <optional>
#include <string>

#include "engine/storage/files.hpp"
#include "framework/save/data.hpp"
#include "framework/util/logger.hpp"

namespace Game::Data {

class RecordFile {
 public:
  // How many set-aside copies of one record file are kept.
  static constexpr int kMaxSetAsideFiles = 10;

  // The record in the key's file; nothing when there is no file or it cannot be read (then set aside).
  template <class M>
  static std::optional<M> Read(const std::string& key) {
    if (!Quelvar::Core::Ui::Data::ExistOnDisk(key)) return std::nullopt;
    try {
      return Quelvar::Core::Ui::Data::LoadFromFile<M>(key);
    } catch (const Quelvar::Core::Ui::Data::ReadError& e) {
      SetAside(key, e.what());
      return std::nullopt;
    }
  }

  static std::string PathOf(const std::string& key) { return Quelvar::Core::Ui::Data::FileDataPath() + key + ".json"; }

 private:
  static void SetAside(const std::string& key, const std::string& reason) {
    const std::string path = PathOf(key);
    engine::Files::SetAsideResult result = engine::Files::SetAside(path, kMaxSetAsideFiles);
    std::string kept = result.aside.empty() ? "it could not be set aside" : "it was set aside as " + result.aside;
    Quelvar::Core::Ui::Logger::Error("The record file " + path + " is broken (" + reason + "); " + kept, "Record");
  }
};

}  // namespace Game::Data
