#include "framework/managers/app_manager.hpp"

#include <malloc.h>

#include "engine/core/application.hpp"

namespace Quelvar::Core {

void AppManager::Init() {
  engine::Application::SetTargetFrameRate(Target_Fps);
  engine::Application::LowMemory().Remove(&AppManager::OnLowMemory);
  engine::Application::LowMemory().Add(&AppManager::OnLowMemory);
  if (managersConfig) managersConfig->Init();
}

void AppManager::OnLowMemory() {
  engine::Application::UnloadUnusedAssets();
  // Give the freed pages back to the system at once.
  malloc_trim(0);
}

}  // namespace Quelvar::Core
