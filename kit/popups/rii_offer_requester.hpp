#pragma once
// A fixture's component that keeps asking for offers: it starts the kit when nothing has, then,
// whenever the kit is ready, no popup shows and its last interstitial request has closed, asks for
// an interstitial of its placement every few seconds of real time, so a library that offers a reward
// instead shows the popup again and again. For fixture scenes only; the game never places it.

#include <string>

#include "engine/core/component.hpp"

namespace YorvoKitInternal {

class RiiOfferRequester final : public engine::Component {
 public:
  std::string place = "ad_interstitial_level";
  float intervalSeconds = 3.0f;

  int Requests() const { return requests_; }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float waited_ = 0.0f;
  bool pending_ = false;
  int requests_ = 0;
};

}  // namespace YorvoKitInternal
