#pragma once
// The player's answer to a reward-instead-of-interstitial offer, sent back to the native side.

namespace YorvoKitInternal {

enum class QVRiiAction { Rewarded = 0, Interstitial = 1, Timeout = 2, Expand = 3 };

}  // namespace YorvoKitInternal
