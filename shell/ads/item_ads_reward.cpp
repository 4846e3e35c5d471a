/*
 * Passes both requests to the kit; availability is asked for m_key, the show for the given key.
 */
#include "shell/ads/item_ads_reward.hpp"

#include "kit/yorvo_kit.hpp"

namespace Game::Ads {

bool ItemAdsReward::IsAllow() { return YorvoKit::isRewardedAvailable(m_key); }

void ItemAdsReward::ShowRewardedVideo(const std::string& key, std::function<void(bool)> handler) {
  YorvoKit::showRewarded(key, std::move(handler));
}

}  // namespace Game::Ads
