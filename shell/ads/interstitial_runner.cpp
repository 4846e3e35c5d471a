/*
 * Keeps one runner alive to host the polling routines; each request starts its own, so several
 * waits can run side by side.
 */
#include "shell/ads/interstitial_runner.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "kit/yorvo_kit.hpp"

namespace Game::Ads {

void InterstitialRunner::Awake() {
  if (Instance.Get() && Instance.Get() != this) {
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  Instance = engine::Handle<InterstitialRunner>(this);
  GetWorld().DontDestroyOnLoad(&GetGameObject());
}

void InterstitialRunner::RequestInterstitial(const std::string& id, std::function<void()> callback) {
  StartRoutine(WaitForAd(id, std::move(callback)));
}

bool InterstitialRunner::IsInterstitialAvailable(const std::string& id) { return YorvoKit::isInterstitialAvailable(id, 0); }

// Both parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine InterstitialRunner::WaitForAd(std::string id, std::function<void()> callback) {
  while (true) {
    // Waiting first keeps the callback from running before a first pause, even when an ad is
    // ready.
    co_await engine::WaitForSeconds(0.25f);
    if (IsInterstitialAvailable(id)) {
      if (callback) callback();
      co_return;
    }
  }
}

}  // namespace Game::Ads
