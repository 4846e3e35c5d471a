/*
 * Registers the effect pool and the manager in front of it with a container, provided a pool
 * template is set.
 */
#include "framework/effects/effect_installer.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "engine/inject/di_container.hpp"
#include "framework/effects/effect_manager.hpp"
#include "framework/effects/effects.hpp"

namespace Quelvar::Core::Effects {

void EffectInstaller::VisitFields(engine::FieldVisitor& v) { v.Field("effects", effects); }

void EffectInstaller::InstallBindings(engine::DiContainer& container) {
  // Returning here skips both bindings, since the manager resolves the pool when it is injected
  // and depends on that binding.
  if (!effects) {
    engine::Log::Error("EffectInstaller: no effects template set; no effect pool is bound");
    return;
  }
  container.Bind<Effects>().FromTemplate(effects).Cached();
  container.Bind<EffectManager>()
      .FromMethod([](engine::DiContainer&) { return std::make_shared<EffectManager>(); })
      .Cached()
      .Eager();
}

}  // namespace Quelvar::Core::Effects
