#pragma once
// The kinds of reward a reward-instead-of-interstitial offer grants.

namespace YorvoKitInternal {

enum class QVRiiRewardType { Soft = 0, Hard = 1, Skip = 2, RemoveBanner = 3, RemoveAd = 4, Custom = 5, Lootbox = 6, Empty = 7 };

}  // namespace YorvoKitInternal
