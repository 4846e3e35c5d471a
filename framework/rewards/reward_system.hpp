#pragma once
// Draws one reward item from weighted entries with the engine's shared generator: each entry wins
// with a chance proportional to its drop weight. Owned by whoever offers the reward.

#include <memory>
#include <vector>

#include "framework/rewards/reward_item_config.hpp"

namespace Quelvar::Core {

class RewardSystem {
 public:
  explicit RewardSystem(std::vector<std::shared_ptr<RewardItemConfig>> rewardItemConfigs);
  virtual ~RewardSystem() = default;

  // Hook for subclasses that adjust the weights before a draw; nothing here.
  virtual void CheckWeights() {}
  // The drawn entry's item. A draw that no entry wins (it equals the total) or a winner without an
  // item gives the last entry's item, with the warning "!!!!!! Was not current found!!!!!!"; an empty
  // list gives none, with the same warning.
  std::shared_ptr<RewardItemBase> GetRewardItem();

 protected:
  // A float from 0 to `total`, both included: the engine's shared generator (tests pin it).
  virtual float Draw(float total);

 private:
  std::vector<std::shared_ptr<RewardItemConfig>> rewardItemConfigs;
};

}  // namespace Quelvar::Core
