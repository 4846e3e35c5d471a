#pragma once
// One request for an ad under a placement key: whether it may be shown now, and showing it.

namespace Quelvar::Core::Ads {

class IAdsHandler {
 public:
  virtual ~IAdsHandler() = default;
  // Shows the ad when it is allowed; the answer of IsAllow.
  virtual bool TryShowAd() = 0;
  virtual bool IsAllow() = 0;
};

}  // namespace Quelvar::Core::Ads
