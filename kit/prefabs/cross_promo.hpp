#pragma once
// The cross-promotion slot. The kit calls Init when it reaches Done; the slot's views, the promotion
// service and the in-play mediation come with the slot itself.

namespace YorvoKitInternal {

class CrossPromo {
 public:
  // Starts the promotion service when the remote configuration enables the cross-promotion.
  static void Init();
  // runtime.inplay_type is 0 (cross-promotion) or 2 (mediation).
  static bool IsCrossPromoEnabled();
};

}  // namespace YorvoKitInternal
