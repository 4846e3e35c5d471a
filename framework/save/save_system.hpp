#pragma once
// A binary save of one record per file: "<persistent data folder>/<name>.quelvar", one object in the
// binary object format (the subset of BinaryRecordLayout; docs/framework-binary-save.md). T must be
// registered with BinaryRecordRegistry. The file is written atomically. Loading answers none, with the
// reason logged, for a missing file, an unreadable one, or one of another layout. Names are file
// names: one that could leave the folder ('/', '\\', "..") is refused. Static; main thread.

#include <optional>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"
#include "framework/save/binary_object_reader.hpp"
#include "framework/save/binary_object_writer.hpp"
#include "framework/save/save_name.hpp"

namespace Quelvar::Core {

template <class T>
class SaveSystem {
 public:
  static constexpr const char* Format = ".quelvar";

  // False (logged) when the name is refused, T is not registered, or the file cannot be written.
  static bool SaveData(T& data, const std::string& name) {
    std::string path;
    if (!PathFor(name, path)) return false;
    auto bytes = BinaryObjectWriter::Write(data);
    if (!bytes) return false;
    return engine::Files::WriteAllBytes(path, *bytes);
  }

  static std::optional<T> LoadData(const std::string& name) {
    std::string path;
    if (!PathFor(name, path)) return std::nullopt;
    if (!engine::Files::Exists(path)) {
      engine::Log::Error("!!!!!!!!!!! no file found by path: " + path + " !!!!!!!!!!!!!!!!");
      return std::nullopt;
    }
    auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes) {
      engine::Log::Error("Binary save: the file " + path + " cannot be read");
      return std::nullopt;
    }
    return BinaryObjectReader::Read<T>(*bytes);
  }

  static std::string PathOf(const std::string& name) { return engine::Application::PersistentDataPath() + "/" + name + Format; }

 private:
  static bool PathFor(const std::string& name, std::string& path) {
    if (!SaveName::Usable(name)) {
      engine::Log::Error("Binary save: the name \"" + SaveName::Shown(name) + "\" cannot name a save file");
      return false;
    }
    if (engine::Application::PersistentDataPath().empty()) {
      engine::Log::Error("Binary save: no persistent data folder for " + name + Format);
      return false;
    }
    path = PathOf(name);
    return true;
  }
};

}  // namespace Quelvar::Core
