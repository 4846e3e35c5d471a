#pragma once
// The view kind the native side asks for when it offers a reward instead of an interstitial.

namespace YorvoKitInternal {

enum class QVRiiUiState { Icon = 0, Full = 1, SkipNotification = 2 };

}  // namespace YorvoKitInternal
