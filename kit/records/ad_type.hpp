#pragma once
// The ad kind an ad button of the kit's reward views stands for.

namespace YorvoKitInternal {

enum class AdType { None = 0, Interstitial = 1, Rewarded = 2 };

}  // namespace YorvoKitInternal
