/*
 * Loads the application manager asset and starts a copy of it when the engine reaches the moment
 * named in Register.
 */
#include "framework/managers/init_helper.hpp"

#include <memory>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/startup_hooks.hpp"
#include "framework/managers/app_manager.hpp"
#include "framework/managers/constants.hpp"

namespace Quelvar::Core {

void InitHelper::Init() {
  std::shared_ptr<AppManager> original = engine::Resources::Load<AppManager>(Constants::APP_MANAGER);
  if (!original) return;
  auto copy = std::static_pointer_cast<AppManager>(engine::InstantiateAsset(*original));
  // The copy is held only by this local pointer, so what its Init subscribes must not depend on
  // it.
  copy->Init();
}

void InitHelper::Register(engine::StartupHooks& hooks) {
  hooks.Register(engine::StartupMoment::AfterSceneLoad, "InitHelper.Init", [] { Init(); });
}

}  // namespace Quelvar::Core
