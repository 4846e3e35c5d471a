#pragma once
// The puzzle mode's effect spawner: a scene component of the mode scene that knows the level effects
// by name (the effect table, set in the scene), makes a copy of an effect's template under itself
// where a part asks for it, keeps every copy it made, and destroys them all when the picture goes.
// It outlives pictures; the copies are its children.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab.hpp"
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "framework/effects/particle_player.hpp"

namespace SlicedGameMode::Effects {

class EffectManager : public engine::Component {
 public:
  // One entry of the effect table.
  struct Effect {
    // The effect's name, as parts give it in their VFXName.
    std::string _id;
    // The particles are to rise from the part's sprite instead of from a point.
    bool _isRequiredSpriteRendererShape = false;
    // The template: an object template whose root carries the ParticlePlayer.
    std::shared_ptr<engine::Prefab> _particlePlayer;

    void VisitFields(engine::FieldVisitor& v) {
      v.Field("_id", _id);
      v.Field("_isRequiredSpriteRendererShape", _isRequiredSpriteRendererShape);
      v.Field("_particlePlayer", _particlePlayer);
    }
  };

  // A copy of the first entry named `id` (exact comparison), under this object at the world
  // `position`, recorded and returned. It is not started here: its particle systems play by their own
  // start settings. Throws std::runtime_error when no entry has that name or the entry's template has
  // no ParticlePlayer on its root (there is nothing to copy); nothing is made then.
  Quelvar::Core::Effects::ParticlePlayer* PlayEffect(const std::string& id, engine::Vector3 position);
  // Whether the first entry named `id` asks for the sprite shape; false when there is none.
  bool IsSpriteRendererShapeRequired(const std::string& id) const;
  // Destroys every copy that still exists and forgets them all.
  void Reset();

  const std::vector<engine::Handle<Quelvar::Core::Effects::ParticlePlayer>>& SpawnedPlayers() const {
    return _spawnedPlayers;
  }

  // Serialised: "_effects".
  void VisitFields(engine::FieldVisitor& v) override;

  std::vector<Effect> _effects;

 private:
  const Effect* Find(const std::string& id) const;

  std::vector<engine::Handle<Quelvar::Core::Effects::ParticlePlayer>> _spawnedPlayers;
};

}  // namespace SlicedGameMode::Effects
