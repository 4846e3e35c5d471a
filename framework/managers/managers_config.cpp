/*
 * Starts the listed managers one after another, each Init returning before the next begins.
 */
#include "framework/managers/managers_config.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace Quelvar::Core {

void ManagersConfig::Init() {
  for (std::size_t i = 0; i < managers.size(); ++i) {
    if (!managers[i]) {
      // The position in the warning counts from 0.
      engine::Log::Warning("ManagersConfig: the manager at " + std::to_string(i) + " is empty and is skipped");
      continue;
    }
    managers[i]->Init();
  }
}

}  // namespace Quelvar::Core
