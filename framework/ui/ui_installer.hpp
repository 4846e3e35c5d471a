#pragma once
// Binds the framework's UiManager in its container as one instance, made as soon as the container is
// built. Placed on the project context (or a scene context) like any installer.

#include "engine/inject/installer.hpp"

namespace Quelvar::Core::Ui {

class UiInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Quelvar::Core::Ui
