#pragma once
// How the simulated publisher library behaves: its timing in frames, the remote configuration it
// delivers, its ad answers per placement, consent, support and in-play answers, and the runtime
// information it reports. Read from a JSON file (content/native/publisher.json is the default; the
// format is in docs/native-library.md), so tests and players can script it. A bad file or value is
// logged and the default stands in.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "native/rii/rii_config.hpp"

namespace native {

// What one ad placement answers; an unset value falls back to the library-wide answer.
struct PlaceConfig {
  std::optional<bool> available;  // availability question
  std::optional<bool> shows;      // false: the show is refused
  std::optional<bool> rewarded;   // rewarded placements: the close callback's flag
};

struct PublisherConfig {
  // Start-up: states 1 to `initLastState`, one every `initStepFrames` frames.
  int initStepFrames = 2;
  int initLastState = 7;

  // The remote configuration text delivered (as a file) during start-up; not delivered when absent.
  std::optional<std::string> remoteConfigText;

  bool interstitialAvailable = true;
  bool rewardedAvailable = true;
  int adCloseFrames = 60;
  // A second show accepted while one is open (each closes on its own, in order); off: refused.
  bool overlappingShows = false;
  bool rewardedResult = true;
  std::map<std::string, PlaceConfig> places;

  bool gdprApplicable = false;
  bool adsDisabled = false;

  std::string supportAnswer = "opened";
  bool supportResult = true;
  int supportResultFrames = 30;

  // Offers of a reward instead of an interstitial (off by default).
  RiiConfig rii;

  bool inPlayAvailable = false;
  nlohmann::ordered_json bestInPlayAd = {{"revenue", nullptr}, {"force", false}, {"ad_info", nlohmann::ordered_json::object()}};

  nlohmann::ordered_json runtimeInfo = {{"version", "1.0.0"},
                                        {"idfa", "00000000-0000-0000-0000-000000000000"},
                                        {"idfv", "simulated-device"},
                                        {"deviceOs", "Android 14 (simulated)"},
                                        {"deviceModel", "Simulated"},
                                        {"language", "en"}};

  // The simulated promotion server's folder (lines file and creatives); no server when unset. Given
  // as "promo_server": {"folder": "promo"}, relative to the configuration file's folder.
  std::optional<std::string> promoServerFolder;

  // The answers of one placement with the fall-backs applied.
  bool Available(const std::string& place, bool rewardedKind) const;
  bool Shows(const std::string& place) const;
  bool Rewarded(const std::string& place) const;

  // Reads a configuration; "remote_config_file" is relative to `baseFolder`. Each problem is logged
  // as an error naming the key, and that key keeps its default.
  static PublisherConfig FromJson(const nlohmann::ordered_json& json, const std::string& baseFolder = {});
  // Reads the file; a missing or broken file is logged and gives the defaults.
  static PublisherConfig Load(const std::string& path);
};

}  // namespace native
