#pragma once
// One entry of a weighted reward draw: the item and its drop weight.

#include <memory>

#include "engine/assets/data_asset.hpp"
#include "framework/rewards/reward_item_base.hpp"

namespace Quelvar::Core {

class RewardItemConfig : public engine::DataAsset {
 public:
  const std::shared_ptr<Quelvar::Core::RewardItemBase>& RewardItemBase() const { return rewardItemBase; }
  float WeightToDrop() const { return weightToDrop; }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("rewardItemBase", rewardItemBase);
    v.Field("weightToDrop", weightToDrop);
  }

  std::shared_ptr<Quelvar::Core::RewardItemBase> rewardItemBase;
  float weightToDrop = 0.0f;
};

}  // namespace Quelvar::Core
