#pragma once
// How the simulated library offers a reward instead of an interstitial: off by default; when on,
// which interstitial placements become offers and how often, the view shown first, the countdown,
// the reward, the answer to the kit's own offer question, and the customization document it
// delivers with the remote configuration (its web pictures served by the library's picture server).
// Read from the "rii" section of the library's configuration.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace native {

struct RiiConfig {
  bool enabled = false;
  std::vector<std::string> placements;  // empty: every interstitial placement
  int every = 1;                        // every n-th interstitial request of those placements
  int view = 1;                         // 1: the full view first; 0: the icon
  int durationSeconds = 10;
  nlohmann::ordered_json reward = {{"type", 0}, {"amount", 50}, {"duration", 0}, {"localization_code", ""}, {"probability", 100}};
  bool answer = true;  // "showRewardInsteadInterstitial"
  // Delivered as game_settings.rii_config_ui; "http://pictures.invalid" in it becomes the address of
  // the picture server.
  std::optional<std::string> uiConfigText;
  std::string picturesFolder;  // served by the picture server; empty: no server

  // The section's values; an unknown key or a value of the wrong kind is an error naming it, and
  // the default stands. Files are relative to `baseFolder`.
  static RiiConfig FromJson(const nlohmann::ordered_json& section, const std::string& baseFolder);
  bool Offers(const std::string& place) const;
};

}  // namespace native
