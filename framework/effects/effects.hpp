#pragma once
// The effect pool: loads each named effect's object template from the resource store once, keeps the
// copies of each effect (least recently played first), hands out an idle copy or reuses the one
// played longest ago, and takes copies back when they end. A scene component; its copies hang under
// its object while idle. EffectManager is the service in front of it.

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/prefab.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "framework/effects/effect_player.hpp"
#include "framework/effects/effect_property.hpp"

namespace Quelvar::Core::Effects {

class Effects : public engine::Component {
 public:
  using CopyList = std::vector<engine::Handle<EffectPlayer>>;

  const std::vector<std::shared_ptr<EffectProperty>>& EffectsProperties() const { return m_effectsProperties; }
  void SetEffectsProperties(std::vector<std::shared_ptr<EffectProperty>> properties) {
    m_effectsProperties = std::move(properties);
  }

  // A copy of the named effect to play: an idle copy, else (at the effect's maximum) the copy played
  // longest ago, stopped first, else a new copy. `effects` gets the effect's copy list. None, with a
  // warning naming the effect, when the name is unknown or its template is missing or has no player.
  EffectPlayer* GetEffectFromPool(const std::string& targetName, CopyList*& effects);
  // Marks `player` active and moves it to the end of its copy list (most recently played).
  void AddToPlay(CopyList& effects, EffectPlayer* player);
  // Makes the copies of the effects marked static, in list order.
  void CreateStaticEffects();
  // Stops every effect active when the call begins; each stop takes its copy back.
  void StopActiveEffects();

  // What the pool holds, for its owner's checks: the active copies, and the copies of a named effect
  // (nullptr when none were made).
  const CopyList& ActiveEffects() const { return m_activeEffects; }
  const CopyList* CreatedEffects(const std::string& name) const;

  void VisitFields(engine::FieldVisitor& v) override;

  std::string m_effectsPath = "Prefabs/Effects/";
  std::vector<std::shared_ptr<EffectProperty>> m_effectsProperties;

 protected:
  // Takes back the active copies that no longer play.
  void Update() override;
  // Copies played elsewhere may outlive the pool: they stop telling it.
  void OnDestroy() override;

 private:
  struct Created {
    std::shared_ptr<EffectProperty> property;
    CopyList copies;
  };

  // The template of `property`, loaded once; a failed load (or a template without a player) is kept
  // as none and said once.
  std::shared_ptr<engine::Prefab> LoadTemplate(const std::shared_ptr<EffectProperty>& property);
  EffectPlayer* CreateEffect(const std::shared_ptr<engine::Prefab>& original);
  void OnEffectEnded(EffectPlayer* player);
  void OnEffectDestroyed(EffectPlayer* player);
  static void Remove(CopyList& list, EffectPlayer* player);

  // In the order the effects were first made, so the first entry of a name is found first. A list,
  // so that a copy list handed out stays where it is when another effect is added.
  std::list<Created> m_createdEffects;
  std::map<const EffectProperty*, std::shared_ptr<engine::Prefab>> m_effectsPrefab;
  CopyList m_activeEffects;
};

}  // namespace Quelvar::Core::Effects
