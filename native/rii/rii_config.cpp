/*
 * Turns the "rii" section into a RiiConfig that starts from the defaults and is overwritten key by
 * key, so one bad value costs only its own key. Relative file names are resolved against the
 * configuration's folder, and the customization document is read at once while the pictures folder
 * is only noted. Offers then answers from the finished values whether a placement takes part.
 */
#include "native/rii/rii_config.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

namespace native {

namespace {

// Ends in "rii." so that the key appended to it reads as a full name, such as rii.every.
const char* kTag = "[YorvoKitBridge] configuration: rii.";

// Only logs; the caller must then skip the assignment for the default to stand.
void Wrong(const std::string& key, const std::string& why) {
  engine::Log::Error(std::string(kTag) + key + " " + why + "; default kept");
}

std::string Resolve(const std::string& file, const std::string& baseFolder) {
  std::filesystem::path p(file);
  if (p.is_relative() && !baseFolder.empty()) p = std::filesystem::path(baseFolder) / p;
  return p.string();
}

}  // namespace

RiiConfig RiiConfig::FromJson(const nlohmann::ordered_json& section, const std::string& baseFolder) {
  RiiConfig c;
  if (!section.is_object()) {
    engine::Log::Error("[YorvoKitBridge] configuration: rii must be an object; defaults kept");
    return c;
  }
  for (const auto& [key, v] : section.items()) {
    if (key == "enabled" || key == "answer") {
      if (!v.is_boolean()) {
        Wrong(key, "must be true or false");
        continue;
      }
      (key == "enabled" ? c.enabled : c.answer) = v.get<bool>();
    } else if (key == "every" || key == "duration") {
      // The range is tested as long long before the value is narrowed to int, so 5000000000 is
      // refused instead of wrapping. A number written as 2.0 is not an integer here and is refused
      // too.
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100000) {
        Wrong(key, "must be a whole number from 1 to 100000");
        continue;
      }
      (key == "every" ? c.every : c.durationSeconds) = v.get<int>();
    } else if (key == "view") {
      if (!v.is_string() || (v != "full" && v != "icon")) {
        Wrong(key, "must be \"full\" or \"icon\"");
        continue;
      }
      c.view = v == "full" ? 1 : 0;
    } else if (key == "placements") {
      // An empty list is accepted and, as Offers reads it, means every placement, not none.
      bool ok = v.is_array() && std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_string(); });
      if (!ok) {
        Wrong(key, "must be a list of placement names");
        continue;
      }
      c.placements = v.get<std::vector<std::string>>();
    } else if (key == "reward") {
      if (!v.is_object()) {
        Wrong(key, "must be an object");
        continue;
      }
      // Replaces the default reward as a whole: a section giving only an amount leaves the other
      // fields out.
      c.reward = v;
    } else if (key == "ui_config_file" || key == "pictures_folder") {
      if (!v.is_string()) {
        Wrong(key, "must be a file name");
        continue;
      }
      std::string path = Resolve(v.get<std::string>(), baseFolder);
      if (key == "pictures_folder") {
        c.picturesFolder = path;
        continue;
      }
      // An unreadable file leaves the text unset, and the start-up configuration is then delivered
      // without a customization document.
      c.uiConfigText = engine::Files::ReadAllText(path);
      if (!c.uiConfigText) Wrong(key, "names no readable file (" + path + ")");
    } else {
      engine::Log::Error(std::string(kTag) + key + " is not a key of the section; ignored");
    }
  }
  return c;
}

// Says only whether the placement takes part; how often it becomes an offer, set by `every`, is
// not applied here.
bool RiiConfig::Offers(const std::string& place) const {
  return enabled && (placements.empty() || std::find(placements.begin(), placements.end(), place) != placements.end());
}

}  // namespace native
