/*
 * Adds up the entries' weights, draws a number up to that total and walks the list until a running
 * sum passes it. CheckWeights runs first, so that both loops see the adjusted weights.
 */
#include "framework/rewards/reward_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Quelvar::Core {

namespace {
constexpr const char* kNotFound = "!!!!!! Was not current found!!!!!!";
}

RewardSystem::RewardSystem(std::vector<std::shared_ptr<RewardItemConfig>> configs) : rewardItemConfigs(std::move(configs)) {}

float RewardSystem::Draw(float total) { return engine::Random::Shared().Range(0.0f, total); }

std::shared_ptr<RewardItemBase> RewardSystem::GetRewardItem() {
  CheckWeights();
  if (rewardItemConfigs.empty()) {
    engine::Log::Warning(std::string(kNotFound) + " (the reward list is empty)");
    return nullptr;
  }
  float total = 0.0f;
  for (const auto& config : rewardItemConfigs) {
    if (config) total += config->weightToDrop;
  }
  const float draw = Draw(total);
  float sum = 0.0f;
  for (const auto& config : rewardItemConfigs) {
    if (!config) continue;
    sum += config->weightToDrop;
    // With weights 1, 3 and 6, a draw of 2.5 is not passed at 1 but is at 4, so the second entry
    // wins. The strict test keeps a weight of 0 from winning, even on a draw of 0.
    if (sum > draw) {
      if (config->rewardItemBase) return config->rewardItemBase;
      break;
    }
  }
  engine::Log::Warning(kNotFound);
  const auto& last = rewardItemConfigs.back();
  return last ? last->rewardItemBase : nullptr;
}

}  // namespace Quelvar::Core
