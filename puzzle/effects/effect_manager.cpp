/*
 * Turns effect names into live particle objects. The name is looked up in the table, the entry's
 * template is copied under this object, and the copy is moved into place and recorded so that a
 * later reset can find it. Failures to spawn are thrown, leaving the logging to the caller.
 */
#include "puzzle/effects/effect_manager.hpp"

#include <stdexcept>

#include "engine/assets/instantiate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace SlicedGameMode::Effects {

using Quelvar::Core::Effects::ParticlePlayer;

void EffectManager::VisitFields(engine::FieldVisitor& v) { v.Field("_effects", _effects); }

// Linear search: with two entries of the same name, the later one is never used. The pointer goes
// into _effects, so it holds only while that table is unchanged.
const EffectManager::Effect* EffectManager::Find(const std::string& id) const {
  for (const Effect& effect : _effects) {
    if (effect._id == id) return &effect;
  }
  return nullptr;
}

ParticlePlayer* EffectManager::PlayEffect(const std::string& id, engine::Vector3 position) {
  const Effect* effect = Find(id);
  if (!effect) throw std::runtime_error("no effect named '" + id + "' in the effect table of " + Name());
  if (!effect->_particlePlayer || !effect->_particlePlayer->GetComponent<ParticlePlayer>()) {
    throw std::runtime_error("the effect '" + id + "' has no template with a ParticlePlayer on its root");
  }
  engine::GameObject* copy = engine::Instantiate(*effect->_particlePlayer, &GetTransform());
  auto* player = copy ? copy->GetComponent<ParticlePlayer>() : nullptr;
  if (!player) throw std::runtime_error("the effect '" + id + "' could not be copied");
  copy->GetTransform().SetPosition(position);
  _spawnedPlayers.emplace_back(player);
  return player;
}

bool EffectManager::IsSpriteRendererShapeRequired(const std::string& id) const {
  const Effect* effect = Find(id);
  return effect && effect->_isRequiredSpriteRendererShape;
}

void EffectManager::Reset() {
  for (const auto& spawned : _spawnedPlayers) {
    // A copy that is already gone gives a null handle and is skipped. The whole object is
    // destroyed, not just its player component.
    if (ParticlePlayer* player = spawned.Get()) GetWorld().Destroy(&player->GetGameObject());
  }
  _spawnedPlayers.clear();
}

}  // namespace SlicedGameMode::Effects
