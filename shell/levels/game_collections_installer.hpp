#pragma once
// Binds GameCollections in the dependency-injection container: the component of one new copy of
// its template, made on the first request and kept.

#include <memory>

#include "engine/assets/prefab.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/inject/installer.hpp"

namespace Data {

class GameCollectionsInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::DiContainer& container) override;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("_gameCollections", _gameCollections); }

  std::shared_ptr<engine::Prefab> _gameCollections;
};

}  // namespace Data
