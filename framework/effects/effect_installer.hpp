#pragma once
// Binds the effect pool (on a new copy of the `effects` template, once per container) and its
// EffectManager (one per container, made as soon as the container is built).

#include <memory>

#include "engine/assets/prefab.hpp"
#include "engine/inject/installer.hpp"

namespace Quelvar::Core::Effects {

class EffectInstaller : public engine::Installer {
 public:
  void InstallBindings(engine::DiContainer& container) override;
  void VisitFields(engine::FieldVisitor& v) override;

  std::shared_ptr<engine::Prefab> effects;
};

}  // namespace Quelvar::Core::Effects
