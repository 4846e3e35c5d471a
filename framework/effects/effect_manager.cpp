/*
 * Passes play and stop requests on to the effect pool, which it takes from the container on
 * injection. The pool is held by a handle that is checked on each use, so calls do nothing once it
 * is gone.
 */
#include "framework/effects/effect_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/inject/di_container.hpp"

namespace Quelvar::Core::Effects {

void EffectManager::Inject(engine::DiContainer& container) {
  m_effects = engine::Handle<Effects>(&container.Resolve<Effects>());
  Init();
}

void EffectManager::Init() {
  if (Effects* pool = m_effects.Get()) pool->CreateStaticEffects();
}

EffectPlayer* EffectManager::PlayEffect(const std::string& name, engine::Transform* parent, engine::Vector3 position,
                                        engine::Quaternion rotation) {
  Effects* pool = m_effects.Get();
  if (!pool) {
    engine::Log::Warning("Effect \"" + name + "\" not played: the effect pool is gone");
    return nullptr;
  }
  // The pool points this at the effect's own copy list, which AddToPlay reorders after the play.
  Effects::CopyList* copies = nullptr;
  EffectPlayer* player = pool->GetEffectFromPool(name, copies);
  if (!player || !copies) return nullptr;
  player->Play(parent, position, rotation);
  pool->AddToPlay(*copies, player);
  return player;
}

void EffectManager::StopAllActiveEffects() {
  if (Effects* pool = m_effects.Get()) pool->StopActiveEffects();
}

}  // namespace Quelvar::Core::Effects
