#pragma once
// Binds the game's panel manager in its container as one instance, made as soon as the container is
// built, and publishes it as Preloader::GameUIManager for the screens that reach it statically.
// Placed on the project context (or a scene context) like any installer.

#include "engine/inject/installer.hpp"

class GameUIInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::DiContainer& container) override;
};
