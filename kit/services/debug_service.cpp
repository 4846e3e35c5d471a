/*
 * Keeps the debug switches, the list of shown ads and a start flag in one shared instance, and
 * passes menu requests on to the listeners of DebugMenuRequested.
 */
#include "kit/services/debug_service.hpp"

#include <fmt/format.h>

#include "kit/util/qv_utils.hpp"
#include "kit/yorvo_kit_debug.hpp"

namespace YorvoKitInternal {

DebugService& DebugService::Instance() {
  static DebugService instance;
  return instance;
}

void DebugService::InitDebugService() {
  if (started_) return;
  started_ = true;
  // A stamp of 0 means no init time is known, and 0 s is logged. With a stamp of 1000 and a
  // current time of 1012 the line says 12 s.
  std::int64_t since = startInitTimeStamp > 0 ? QVUtils::currentTimestamp() - startInitTimeStamp : 0;
  YorvoKitDebug::Log(fmt::format("[DebugService] InitDebugService: {0} s after init", since));
}

void DebugService::AddShownAd(std::string type, std::string time, std::string network, std::string creativeId) {
  auto orUnknown = [](std::string s) { return s.empty() ? std::string("unknown") : s; };
  shownAds_.push_back({orUnknown(std::move(type)), orUnknown(std::move(time)), orUnknown(std::move(network)),
                       orUnknown(std::move(creativeId))});
}

void DebugService::OpenDebugMenu() {
  YorvoKitDebug::Log("[DebugService] OpenDebugMenu");
  DebugMenuRequested.Invoke();
}

// Also drops the menu listeners and lets InitDebugService run again.
void DebugService::Reset() {
  RewardedDisabled.store(false);
  InterstitialDisabled.store(false);
  BannerDisabled.store(false);
  startInitTimeStamp = 0;
  started_ = false;
  shownAds_.clear();
  DebugMenuRequested.Clear();
}

}  // namespace YorvoKitInternal
