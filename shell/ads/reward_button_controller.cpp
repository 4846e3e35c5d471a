/*
 * Reads the placement key from the tap's arguments, checks ad and network, then lets the kit's
 * result decide whether the action runs.
 */
#include "shell/ads/reward_button_controller.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "framework/managers/network.hpp"
#include "kit/yorvo_kit.hpp"

namespace Game::Ads {

namespace {

std::string KeyOf(const std::any& args) {
  // any_cast matches the exact stored type, so both text forms are tried; a null pointer or
  // another type gives an empty key.
  if (const auto* s = std::any_cast<std::string>(&args)) return *s;
  if (const auto* c = std::any_cast<const char*>(&args)) return *c ? *c : "";
  return "";
}

}  // namespace

void RewardButtonController::Handle(std::function<void()> action, std::any args) {
  const std::string key = KeyOf(args);
  // A refused tap ends here without running the action.
  if (!YorvoKit::isRewardedAvailable(key) || !Quelvar::Core::Network::IsNetworkAvailable) return;
  engine::Log::Info("Ads Event:\nShow reward with place key " + key);
  YorvoKit::showRewarded(key, [action = std::move(action)](bool watched) {
    if (watched && action) action();
  });
}

bool RewardButtonController::IsAllow(const std::string& key) { return YorvoKit::isRewardedAvailable(key); }

}  // namespace Game::Ads
