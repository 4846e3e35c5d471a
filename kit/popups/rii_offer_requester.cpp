/*
 * Starts the kit if nothing has, then requests interstitials at a fixed interval, one at a time,
 * with a flag held until the close callback clears it.
 */
#include "kit/popups/rii_offer_requester.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/time.hpp"
#include "kit/config/yorvo_kit_build_settings.hpp"
#include "kit/config/yorvo_kit_config.hpp"
#include "kit/managers/qv_manager.hpp"
#include "kit/popups/yorvo_kit_rii_popup.hpp"
#include "kit/yorvo_kit.hpp"

namespace YorvoKitInternal {

void RiiOfferRequester::Start() {
  if (QVManager::Instance().InitCount > 0) return;
  auto config = std::make_shared<YorvoKitConfig>();
  config->appKey = std::string(YorvoKitBuildSettings::AppKey());
  YorvoKit::init(config);
}

void RiiOfferRequester::Update() {
  if (!YorvoKit::isInitialized() || pending_ || YorvoKitRiiPopup::IsShowing()) {
    // Starting over here means a full interval passes after the kit is ready and the popup or
    // request is gone.
    waited_ = 0.0f;
    return;
  }
  waited_ += engine::Time::UnscaledDeltaTime();
  if (waited_ < intervalSeconds) return;
  waited_ = 0.0f;
  ++requests_;
  // The callback may come after this component is destroyed, so it holds a handle, not this.
  engine::Handle<RiiOfferRequester> self(this);
  pending_ = YorvoKit::showInterstitial(place, [self] {
    if (auto* requester = self.Get()) requester->pending_ = false;
  });
}

void RiiOfferRequester::VisitFields(engine::FieldVisitor& v) {
  engine::Component::VisitFields(v);
  v.Field("place", place);
  v.Field("intervalSeconds", intervalSeconds);
}

}  // namespace YorvoKitInternal
