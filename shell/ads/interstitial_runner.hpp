#pragma once
// Waits for an interstitial of a placement to become ready and then calls back (it never shows the
// ad). One live runner, kept across scene changes; a second one destroys its own object.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace Game::Ads {

class InterstitialRunner : public engine::Component {
 public:
  static inline engine::Handle<InterstitialRunner> Instance;

  void Awake() override;

  // Every 0.25 s, starting after the first wait, until an interstitial of `id` is ready; then
  // `callback` once.
  void RequestInterstitial(const std::string& id, std::function<void()> callback);
  bool IsInterstitialAvailable(const std::string& id);

  static void Reset() { Instance.Reset(); }

 private:
  engine::Routine WaitForAd(std::string id, std::function<void()> callback);
};

}  // namespace Game::Ads
