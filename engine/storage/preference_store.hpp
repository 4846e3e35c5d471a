#pragma once
// The device's preference store: small values (text, int, float) under string keys, kept in memory
// and written to the file "preferences.json" of the data folder on Save (and when the application
// quits, and when the store is destroyed with unsaved changes). Writes are atomic, so a kill at any
// moment leaves the old store or the new one. A store file that cannot be read is logged, set aside
// (renamed "preferences.json.corrupt", then ".corrupt.1" and so on, never over an earlier one; at most
// kMaxSetAsideFiles are kept, the oldest removed with a word in the log) and replaced by an empty store. A key holds one kind of value;
// asking for another kind answers the default. The current world's store is a world service
// (World::Service<PreferenceStore>()); Preferences is its static face. Thread-safe.

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";
  // How many set-aside copies of broken store files are kept.
  static constexpr int kMaxSetAsideFiles = 10;

  // The store of the current world's data folder (Application::PersistentDataPath()); saved when
  // the application quits. Without a data folder the store lives in memory only.
  PreferenceStore();
  // The store of the file in `folder`; empty: memory only.
  explicit PreferenceStore(const std::string& folder);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  // A value that is not finite is refused with a warning (the file could not hold it).
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file when anything changed since the last write; true when the file
  // holds the store afterwards.
  bool Save();

  // The file of the store, empty for a store in memory.
  const std::string& FilePath() const { return path_; }

 private:
  struct Value {
    enum class Kind { String, Int, Float } kind = Kind::String;
    std::string text;
    int integer = 0;
    float real = 0.0f;
  };
  void Open();
  bool SaveLocked();
  void Put(const std::string& key, Value value);

  mutable std::mutex mutex_;
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool warnedNoFolder_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
