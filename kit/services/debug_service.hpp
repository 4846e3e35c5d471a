#pragma once
// The state behind the kit's debug menu: switches that make the kit answer ads without the native
// side, the start time of initialisation, and the list of ads shown this run. The switches are read
// on any thread (the interstitial question may come from one); the rest is main thread only. The
// debug menu itself belongs to the native side ("openTarnellDebugMenu" asks for it). One instance.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace YorvoKitInternal {

class DebugService {
 public:
  struct ShownAd {
    std::string type;
    std::string time;
    std::string network;
    std::string creativeId;
  };

  static DebugService& Instance();

  // Set only from the debug menu: while on, the kit answers those ads itself.
  std::atomic<bool> RewardedDisabled{false};
  std::atomic<bool> InterstitialDisabled{false};
  std::atomic<bool> BannerDisabled{false};
  // When init was called, in seconds since 1970.
  std::int64_t startInitTimeStamp = 0;

  // Starts the service once (a remote configuration switched kit debugging on); later calls do nothing.
  void InitDebugService();
  bool Started() const { return started_; }

  // One ad the native side reports shown; empty values are kept as "unknown".
  void AddShownAd(std::string type, std::string time, std::string network, std::string creativeId);
  const std::vector<ShownAd>& ShownAds() const { return shownAds_; }

  // The native side asks for the debug menu: announced to whoever shows it.
  void OpenDebugMenu();
  engine::Event<> DebugMenuRequested;

  void Reset();

 private:
  DebugService() = default;
  bool started_ = false;
  std::vector<ShownAd> shownAds_;
};

}  // namespace YorvoKitInternal
