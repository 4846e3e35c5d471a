#pragma once
// Binds GameBootstrap in the dependency-injection container: the component of one new copy of its
// template, made on the first request and kept for the rest of the run.

#include <memory>

#include "engine/assets/prefab.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/inject/installer.hpp"

namespace Game::Installer {

class GameBootstrapInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::DiContainer& container) override;

  // Serialised: "gameBootstrap" (the resource path of the template carrying GameBootstrap).
  void VisitFields(engine::FieldVisitor& v) override { v.Field("gameBootstrap", gameBootstrap); }

  std::shared_ptr<engine::Prefab> gameBootstrap;
};

}  // namespace Game::Installer
