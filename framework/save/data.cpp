/*
 * Holds the untemplated half of the data store: it maps a key to its record file, and reads and
 * writes the text that the header's templates convert to and from JSON.
 */
#include "framework/save/data.hpp"

#include "engine/assets/type_name.hpp"
#include "framework/save/save_name.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace Quelvar::Core::Ui {

std::string Data::FileDataPath() { return engine::Application::PersistentDataPath() + "/FileData/"; }

bool Data::Exist(const std::string& key) { return engine::Preferences::HasKey(key); }

bool Data::ExistOnDisk(const std::string& key) {
  std::string path;
  return FilePathFor(key, path) && engine::Files::Exists(path);
}

// Sets the path only on success; the key "player" gives "<folder>/FileData/player.json". An empty
// data folder is refused because the path would otherwise start at "/FileData/".
bool Data::FilePathFor(const std::string& key, std::string& path) {
  if (!SaveName::Usable(key)) {
    Logger::Error("The key \"" + SaveName::Shown(key) + "\" cannot name a record file");
    return false;
  }
  if (engine::Application::PersistentDataPath().empty()) {
    Logger::Error("No persistent data folder for the record file " + key + ".json");
    return false;
  }
  path = FileDataPath() + key + ".json";
  return true;
}

bool Data::WriteFile(const std::string& path, const std::string& text) {
  // The folder is made on the first write. The write's own result is what reports failure.
  if (!engine::Files::DirectoryExists(FileDataPath())) engine::Files::CreateDirectory(FileDataPath());
  return engine::Files::WriteAllText(path, text);
}

std::string Data::ReadFile(const std::string& path) {
  std::optional<std::string> text = engine::Files::ReadAllText(path);
  // Throws so that an unreadable file is not mistaken for one with empty text.
  if (!text) throw ReadError("The file " + path + " cannot be read");
  return *text;
}

std::string Data::TypeText(const std::type_info& type) { return engine::DemangledTypeName(type); }

}  // namespace Quelvar::Core::Ui
