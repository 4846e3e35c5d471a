/*
 * Turns a JSON file into a PublisherConfig, starting from the struct's defaults and overwriting
 * only what is present and of the right type. Load reads and parses the text and hands it to
 * FromJson with the file's folder as the base for relative paths. Bad input is logged and skipped,
 * so a partly wrong file still gives a usable configuration. The lookups at the top answer per
 * place first and fall back to a general value.
 */
#include "native/publisher_config.hpp"

#include <filesystem>
#include <optional>

#include "engine/assets/json.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

namespace native {

namespace {

const char* kTag = "[YorvoKitBridge] configuration: ";

std::optional<std::string> ReadFile(const std::filesystem::path& path) { return engine::Files::ReadAllText(path.string()); }

// Reads json[key] into out when it is of the right kind; logs an error when it is present but is not.
template <class T>
void Read(const nlohmann::ordered_json& json, const char* path, const char* key, T& out) {
  if (!json.is_object() || !json.contains(key)) return;
  const auto& v = json.at(key);
  // Stays false for a type without a branch below, so a new T needs its own check here or its
  // values are all refused.
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) {
    ok = v.is_boolean();
  } else if constexpr (std::is_same_v<T, int>) {
    // Only whole numbers pass: 30 is taken, while 30.0 and "30" are logged and the default is
    // kept.
    ok = v.is_number_integer();
  } else if constexpr (std::is_same_v<T, std::string>) {
    ok = v.is_string();
  }
  if (!ok) {
    engine::Log::Error(std::string(kTag) + path + key + " has the wrong type (" + v.type_name() + "); default kept");
    return;
  }
  out = v.get<T>();
}

// Leaves out unset when the key is absent or not a boolean. That keeps "not configured" apart from
// false, which the lookups need to choose between a place's value and the general one.
void ReadOptional(const nlohmann::ordered_json& json, const char* path, const char* key, std::optional<bool>& out) {
  if (!json.contains(key)) return;
  bool value = false;
  if (!json.at(key).is_boolean()) {
    engine::Log::Error(std::string(kTag) + path + key + " must be true or false; ignored");
    return;
  }
  Read(json, path, key, value);
  out = value;
}

// Returns a reference into json, or to a static empty object that outlives the call, so callers
// can read keys without testing for a missing section. The json passed in must outlive the
// reference.
const nlohmann::ordered_json& Section(const nlohmann::ordered_json& json, const char* key) {
  static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
  if (!json.contains(key)) return empty;
  const auto& s = json.at(key);
  if (!s.is_object()) {
    engine::Log::Error(std::string(kTag) + key + " must be an object; defaults kept");
    return empty;
  }
  return s;
}

}  // namespace

// With interstitial_available true and a place "menu" set to available false, "menu" answers false
// and other places true. A place listed without "available" also takes the general value, picked
// by the kind of ad.
bool PublisherConfig::Available(const std::string& place, bool rewardedKind) const {
  auto it = places.find(place);
  if (it != places.end() && it->second.available) return *it->second.available;
  return rewardedKind ? rewardedAvailable : interstitialAvailable;
}

// Has no general setting to fall back on: a place shows unless its own entry says otherwise.
bool PublisherConfig::Shows(const std::string& place) const {
  auto it = places.find(place);
  return it != places.end() && it->second.shows ? *it->second.shows : true;
}

bool PublisherConfig::Rewarded(const std::string& place) const {
  auto it = places.find(place);
  return it != places.end() && it->second.rewarded ? *it->second.rewarded : rewardedResult;
}

// Each section is read on its own, so an error in one does not keep the others from being read.
// The base folder is used only for relative paths; when it is empty they stay as written.
PublisherConfig PublisherConfig::FromJson(const nlohmann::ordered_json& json, const std::string& baseFolder) {
  PublisherConfig c;
  if (!json.is_object()) {
    engine::Log::Error(std::string(kTag) + "the configuration must be a JSON object; defaults used");
    return c;
  }
  const auto& init = Section(json, "init");
  Read(init, "init.", "step_frames", c.initStepFrames);
  Read(init, "init.", "last_state", c.initLastState);

  // An inline remote_config wins; the file key is looked at only when the inline key is absent.
  if (json.contains("remote_config")) {
    const auto& rc = json.at("remote_config");
    // A text is delivered as it stands (broken texts included, for tests); an object as JSON.
    c.remoteConfigText = rc.is_string() ? rc.get<std::string>() : rc.dump(2);
  } else if (json.contains("remote_config_file")) {
    std::string file;
    Read(json, "", "remote_config_file", file);
    if (!file.empty()) {
      std::filesystem::path p(file);
      if (p.is_relative() && !baseFolder.empty()) p = std::filesystem::path(baseFolder) / p;
      // A failed read leaves the text unset, which stays distinct from a file that is present but
      // empty.
      c.remoteConfigText = ReadFile(p);
      if (!c.remoteConfigText) engine::Log::Error(std::string(kTag) + "remote configuration file not found: " + p.string());
    }
  }

  const auto& ads = Section(json, "ads");
  Read(ads, "ads.", "interstitial_available", c.interstitialAvailable);
  Read(ads, "ads.", "rewarded_available", c.rewardedAvailable);
  Read(ads, "ads.", "close_frames", c.adCloseFrames);
  Read(ads, "ads.", "overlapping_shows", c.overlappingShows);
  Read(ads, "ads.", "rewarded_result", c.rewardedResult);
  const auto& places = Section(ads, "places");
  for (const auto& [name, value] : places.items()) {
    if (!value.is_object()) {
      engine::Log::Error(std::string(kTag) + "ads.places." + name + " must be an object; ignored");
      continue;
    }
    PlaceConfig pc;
    ReadOptional(value, "ads.places.", "available", pc.available);
    ReadOptional(value, "ads.places.", "shows", pc.shows);
    ReadOptional(value, "ads.places.", "rewarded", pc.rewarded);
    c.places[name] = pc;
  }

  const auto& consent = Section(json, "consent");
  Read(consent, "consent.", "gdpr_applicable", c.gdprApplicable);
  Read(json, "", "ads_disabled", c.adsDisabled);

  const auto& support = Section(json, "support");
  Read(support, "support.", "answer", c.supportAnswer);
  Read(support, "support.", "result", c.supportResult);
  Read(support, "support.", "result_frames", c.supportResultFrames);

  if (json.contains("rii")) c.rii = RiiConfig::FromJson(json.at("rii"), baseFolder);

  const auto& inPlay = Section(json, "in_play");
  Read(inPlay, "in_play.", "available", c.inPlayAvailable);
  // Copied whole without a check of its type; only the presence of the key counts here.
  if (inPlay.contains("best_ad")) c.bestInPlayAd = nlohmann::ordered_json(inPlay.at("best_ad"));

  const auto& runtime = Section(json, "runtime_info");
  for (const auto& [key, value] : runtime.items()) {
    if (value.is_string()) {
      // Replaces or adds the named keys one at a time, so entries the file does not mention keep
      // what they had.
      c.runtimeInfo[key] = value;
    } else {
      engine::Log::Error(std::string(kTag) + "runtime_info." + key + " must be a text; default kept");
    }
  }

  // The presence of the key is what sets the folder: an empty section with base folder "cfg" gives
  // "cfg/promo", while without the key promoServerFolder keeps its default.
  if (json.contains("promo_server")) {
    const auto& promo = Section(json, "promo_server");
    std::string folder = "promo";
    Read(promo, "promo_server.", "folder", folder);
    std::filesystem::path p(folder);
    if (p.is_relative() && !baseFolder.empty()) p = std::filesystem::path(baseFolder) / p;
    c.promoServerFolder = p.string();
  }
  return c;
}

// A missing file and unusable JSON both return the defaults after logging, so callers get no
// failure signal apart from the log.
PublisherConfig PublisherConfig::Load(const std::string& path) {
  auto text = ReadFile(path);
  if (!text) {
    engine::Log::Error(std::string(kTag) + "file not found: " + path + "; defaults used");
    return {};
  }
  // Depth is checked before parsing, so text nested too deeply never reaches the parser. It
  // becomes a discarded value instead and takes the same path as invalid JSON.
  auto json = engine::Json::CheckDepth(*text) ? nlohmann::ordered_json::parse(*text, nullptr, false)
                                              : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
  if (json.is_discarded()) {
    engine::Log::Error(std::string(kTag) + "file is not valid JSON: " + path + "; defaults used");
    return {};
  }
  return FromJson(json, std::filesystem::path(path).parent_path().string());
}

}  // namespace native
