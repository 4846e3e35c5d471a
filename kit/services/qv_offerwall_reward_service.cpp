/*
 * Each reward is parsed and checked on arrival, then either held in pending_ or passed to the
 * configured events, depending on started_. Start switches from holding to delivering and hands
 * out the backlog in arrival order; Reset goes back to holding and discards what was waiting.
 */
#include "kit/services/qv_offerwall_reward_service.hpp"

#include <nlohmann/json.hpp>

#include "kit/managers/qv_manager.hpp"
#include "kit/util/qv_utils.hpp"

namespace YorvoKitInternal {

QVOfferwallRewardService& QVOfferwallRewardService::Instance() {
  static QVOfferwallRewardService instance;
  return instance;
}

void QVOfferwallRewardService::Start() {
  if (started_) return;
  started_ = true;
  // The backlog is moved out before any listener runs, so a listener that adds a reward cannot
  // disturb the loop. Since started_ is already true, that reward is delivered at once, ahead of
  // the rest.
  auto waiting = std::move(pending_);
  pending_.clear();
  for (const auto& reward : waiting) Deliver(reward);
}

void QVOfferwallRewardService::AddReward(const std::string& json) {
  auto parsed = QVUtils::ParseJson(json, false);
  Reward reward;
  bool ok = parsed.is_object();
  if (ok && parsed.contains("cash")) {
    ok = parsed["cash"].is_number_integer();
    if (ok) reward.cash = parsed["cash"].get<int>();
  }
  // One field of the wrong type rejects the whole reward: {"cash": 50, "no_ads": 1} grants no cash
  // either. A missing field just keeps its default.
  if (ok && parsed.contains("no_ads")) {
    ok = parsed["no_ads"].is_boolean();
    if (ok) reward.noAds = parsed["no_ads"].get<bool>();
  }
  if (!ok) {
    QVUtils::HandleError("[QVOfferwallRewardService] Reward does not read: " + json);
    return;
  }
  if (!started_) {
    pending_.push_back(reward);
    return;
  }
  Deliver(reward);
}

void QVOfferwallRewardService::Deliver(const Reward& reward) {
  auto& config = *QVManager::Instance().Config();
  if (reward.cash > 0) config.offerwallCashRewarded.Invoke(reward.cash);
  if (reward.noAds) config.offerwallNoAdsRewarded.Invoke(true);
}

void QVOfferwallRewardService::Reset() {
  started_ = false;
  pending_.clear();
}

}  // namespace YorvoKitInternal
