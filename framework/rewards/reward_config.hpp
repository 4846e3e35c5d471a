#pragma once
// A list of weighted reward entries, as the editor makes it.

#include <memory>
#include <vector>

#include "engine/assets/data_asset.hpp"
#include "framework/rewards/reward_item_config.hpp"

namespace Quelvar::Core {

class RewardConfig : public engine::DataAsset {
 public:
  const std::vector<std::shared_ptr<RewardItemConfig>>& RewardItemConfigs() const { return rewardItemConfigs; }

  void VisitFields(engine::FieldVisitor& v) override { v.Field("rewardItemConfigs", rewardItemConfigs); }

  std::vector<std::shared_ptr<RewardItemConfig>> rewardItemConfigs;
};

}  // namespace Quelvar::Core
