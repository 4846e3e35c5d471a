#pragma once
// A reward item asset: its kind and how many of it (1 by default).

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/assets/data_asset.hpp"
#include "framework/rewards/reward_type.hpp"

namespace Quelvar::Core {

class RewardItemBase : public engine::DataAsset {
 public:
  Quelvar::Core::RewardType RewardType() const { return rewardType; }
  std::uint32_t Count() const { return count; }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("rewardType", rewardType);
    // Files hold a plain number; one outside the unsigned 32-bit range is held to it.
    std::int64_t wide = count;
    v.Field("count", wide);
    count = static_cast<std::uint32_t>(std::clamp<std::int64_t>(wide, 0, std::numeric_limits<std::uint32_t>::max()));
  }

  Quelvar::Core::RewardType rewardType = Quelvar::Core::RewardType::None;
  std::uint32_t count = 1;
};

}  // namespace Quelvar::Core
