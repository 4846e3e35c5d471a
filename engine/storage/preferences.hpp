#pragma once
// The static face of the current world's preference store (engine/storage/preference_store.hpp).

#include <string>

namespace engine {

class Preferences {
 public:
  static bool HasKey(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to the data folder now.
  static bool Save();
};

}  // namespace engine
