#pragma once
// Which view of the reward-instead-of-interstitial popup shows: none, the icon, or the full view.

namespace YorvoKitInternal {

enum class QVRiiPopupState { Closed = 0, Minified = 1, Full = 2 };

}  // namespace YorvoKitInternal
