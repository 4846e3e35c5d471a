/*
 * Registers a single cached UiManager built on the container's own world, created eagerly so it
 * exists before anything requests it.
 */
#include "framework/ui/ui_installer.hpp"

#include "engine/inject/di_container.hpp"
#include "framework/ui/ui_manager.hpp"

namespace Quelvar::Core::Ui {

void UiInstaller::InstallBindings(engine::DiContainer& container) {
  container.Bind<UiManager>()
      .FromMethod([](engine::DiContainer& c) { return std::make_shared<UiManager>(c.GetWorld()); })
      .Cached()
      .Eager();
}

}  // namespace Quelvar::Core::Ui
