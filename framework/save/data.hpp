#pragma once
// The framework's data store, with two stores of JSON text: small values in the device's preference
// store under the caller's key, and records in files "<persistent data folder>/FileData/<key>.json".
// Missing data is never an error: a read of a missing key or file logs a warning through Logger and
// gives the type's default. A stored preference value that does not parse counts as missing (the
// parse error is logged as well), so corrupt storage never stops the game. Record files are written
// atomically (a temporary file, then a rename), so a kill mid-write leaves the old record or the new
// one. The store never flushes the preference store; the records' owners do when they save.
// Static, stateless; main thread.
//
// Keys name files, so a key that could leave the folder ('/', '\\', "..") or holds a control character
// (a NUL would cut the file name short) is refused with an error (framework/save/save_name.hpp).

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/assets/json.hpp"
#include "engine/core/task.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/util/logger.hpp"

namespace Quelvar::Core::Ui {

class Data {
 public:
  // A record file that exists but cannot be read or holds no record of the type asked for.
  class ReadError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The persistent data folder followed by "/FileData/".
  static std::string FileDataPath();

  // Preference entry `key` = the JSON text of `value`.
  template <class M>
  static void Save(const M& value, const std::string& key) {
    engine::Preferences::SetString(key, engine::Json::Serialize(value));
  }

  // The entry parsed as M; a missing key, or text that does not parse as M, logs
  // "No exist data with key <key>" and gives M's default.
  template <class M>
  static M Get(const std::string& key) {
    if (engine::Preferences::HasKey(key)) {
      M value{};
      if (engine::Json::TryDeserialize(engine::Preferences::GetString(key), value)) return value;
    }
    Logger::Warning("No exist data with key " + key);
    return M{};
  }

  static bool Exist(const std::string& key);

  // Writes the JSON text of `value` to the key's file, replacing it; the folder is made when
  // missing. False (logged) when the file cannot be written.
  template <class M>
  static bool SaveToFile(const M& value, const std::string& key) {
    std::string path;
    if (!FilePathFor(key, path)) return false;
    return WriteFile(path, engine::Json::Serialize(value));
  }

  // The key's file parsed as M. A missing file logs "File not found with name : <key> on path :
  // <folder>" and gives M's default; a file that cannot be read or does not hold an M throws
  // ReadError (its owner rebuilds the record).
  template <class M>
  static M LoadFromFile(const std::string& key) {
    std::string path;
    if (!FilePathFor(key, path) || !engine::Files::Exists(path)) {
      Logger::Warning("File not found with name : " + key + " on path : " + FileDataPath());
      return M{};
    }
    std::string text = ReadFile(path);
    M value{};
    if (!engine::Json::TryDeserialize(text, value)) throw ReadError("The file " + path + " holds no " + TypeText(typeid(M)));
    return value;
  }

  static bool ExistOnDisk(const std::string& key);

  // The asynchronous form of SaveToFile: completes once the file is written, or fails with the
  // error. The write is the same atomic one, made on the main thread, so two writes of one key
  // never interleave.
  template <class M>
  static engine::Task<void> WriteToFileAsync(std::string key, M value) {
    std::string path;
    if (!FilePathFor(key, path)) throw std::runtime_error("No file may be written for the key " + key);
    if (!WriteFile(path, engine::Json::Serialize(value))) throw std::runtime_error("The file " + path + " cannot be written");
    co_return;
  }

 private:
  // The file of a key; false (logged) for a key that could leave the folder or without a data folder.
  static bool FilePathFor(const std::string& key, std::string& path);
  static bool WriteFile(const std::string& path, const std::string& text);
  static std::string ReadFile(const std::string& path);
  static std::string TypeText(const std::type_info& type);
};

}  // namespace Quelvar::Core::Ui
