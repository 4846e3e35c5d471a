#pragma once
// What the simulated library shows while one of its interstitial or rewarded ads is open: a plain
// card over the whole screen with "Ad", the placement and a countdown to its close, so the ad flows
// read in the window and in screenshots. Drawn as the topmost screen overlay on the main thread;
// the library owns it and tells it, under its own lock, which ad is open.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/render/screen_overlay.hpp"

namespace engine {
class World;
}

namespace native {

class AdCard : public engine::ScreenOverlay {
 public:
  struct OpenAd {
    std::string place;
    std::int64_t framesLeft = 0;  // frames of the library's clock until the close
  };
  // `openAd` is asked at every draw (main thread) and answers the ad open now, if any.
  AdCard(engine::World& world, std::function<std::optional<OpenAd>()> openAd);
  ~AdCard() override;
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;

  // The countdown's text: whole seconds left at 60 frames a second, rounded up ("closes in 2").
  static std::string Countdown(std::int64_t framesLeft);

  int OverlayOrder() const override;
  void DrawOverlay(const engine::RenderContext& context, const engine::Camera& camera) override;

 private:
  engine::World& world_;
  std::function<std::optional<OpenAd>()> openAd_;
};

}  // namespace native
