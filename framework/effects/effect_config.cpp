/*
 * Plays one named effect through the effect manager and tracks the resulting player until it ends.
 * Both play calls go through Play, which stops the previous player, checks the parent and the
 * manager, and hands a new player to Remember, which listens for its end. StopEffect and
 * FadeEffect call Forget first, so the handle has let go of the player before its end is raised.
 */
#include "framework/effects/effect_config.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/inject/injection.hpp"
#include "framework/effects/effect_manager.hpp"

namespace Quelvar::Core::Effects {

EffectConfig::EffectConfig(std::string effectName, engine::Transform* parent)
    : m_effectName(std::move(effectName)), m_parent(parent) {}

// m_current is left out, so its default initialiser gives the copy an empty record of its own and
// two handles never share one.
EffectConfig::EffectConfig(const EffectConfig& other)
    : m_effectName(other.m_effectName), m_parent(other.m_parent), m_effectManager(other.m_effectManager) {}

EffectConfig& EffectConfig::operator=(const EffectConfig& other) {
  if (this == &other) return *this;
  // Forgetting does not stop: an effect this handle was playing runs on, but can no longer be
  // stopped from here.
  Forget();
  m_effectName = other.m_effectName;
  m_parent = other.m_parent;
  m_effectManager = other.m_effectManager;
  return *this;
}

EffectConfig::~EffectConfig() {
  if (m_current) Forget();
}

std::shared_ptr<EffectManager> EffectConfig::GetEffectManager() {
  if (auto manager = m_effectManager.lock()) return manager;
  if (!engine::World::TryCurrent()) return nullptr;
  EffectManager* resolved = engine::Injection::Current().Project().TryResolve<EffectManager>();
  if (!resolved) return nullptr;
  // The lock is empty when no shared_ptr owns the manager; the result is then null and the next
  // call resolves again.
  std::shared_ptr<EffectManager> manager = resolved->weak_from_this().lock();
  m_effectManager = manager;
  return manager;
}

EffectPlayer* EffectConfig::PlayEffectInPos() { return Play(false); }
EffectPlayer* EffectConfig::PlayEffectInParent() { return Play(true); }

EffectPlayer* EffectConfig::Play(bool inParent) {
  if (m_effectName.empty()) return nullptr;
  // This comes before the parent and manager checks, so a play that fails there has still ended
  // the previous effect. An empty name returns earlier and leaves it running.
  StopEffect();
  engine::Transform* parent = m_parent.Get();
  if (!parent) {
    engine::Log::Warning("Effect \"" + m_effectName + "\" not played: its parent is gone");
    return nullptr;
  }
  std::shared_ptr<EffectManager> manager = GetEffectManager();
  if (!manager) {
    engine::Log::Warning("Effect \"" + m_effectName + "\" not played: no effect manager");
    return nullptr;
  }
  EffectPlayer* player;
  if (inParent) {
    player = manager->PlayEffect(m_effectName, parent, engine::Vector3(), engine::Quaternion::Identity());
  } else {
    const engine::Vector3 at = parent->Position();
    player = manager->PlayEffect(m_effectName, nullptr, at, engine::Quaternion::Identity());
    // The copy stays under the pool; it goes where the parent is in the world, whatever the pool's
    // own place.
    if (player) player->GetTransform().SetPosition(at);
  }
  if (player) Remember(player);
  return player;
}

void EffectConfig::StopEffect() {
  if (EffectPlayer* player = CurrentEffectPlayer()) {
    Forget();
    player->Stop();
  }
}

void EffectConfig::FadeEffect() {
  if (EffectPlayer* player = CurrentEffectPlayer()) {
    // From here on IsPlaying returns false although the effect is still fading, and a later
    // StopEffect does not cut the fade short.
    Forget();
    player->Fade();
  }
}

bool EffectConfig::IsPlaying() const {
  EffectPlayer* player = CurrentEffectPlayer();
  return player && player->IsPlaying();
}

EffectPlayer* EffectConfig::CurrentEffectPlayer() const { return m_current ? m_current->player.Get() : nullptr; }

void EffectConfig::Remember(EffectPlayer* player) {
  Forget();
  // A moved-from handle has a null m_current, so a new record is made before it can play again.
  if (!m_current) m_current = std::make_shared<Current>();
  m_current->player = engine::Handle<EffectPlayer>(player);
  // The delegate is stored inside the record, so capturing the shared_ptr itself would make the
  // record own itself and never be released.
  std::weak_ptr<Current> weak = m_current;
  m_current->onEnd = engine::Delegate<void(EffectPlayer*)>([weak](EffectPlayer* ended) {
    auto current = weak.lock();
    if (!current || current->player.Get() != ended) return;
    ended->EndEffect.Remove(current->onEnd);
    current->player = {};
    current->onEnd = {};
  });
  player->EndEffect.Add(m_current->onEnd);
}

void EffectConfig::Forget() {
  if (!m_current) return;
  // Removal needs the same delegate that was added, so onEnd is cleared only afterwards.
  if (EffectPlayer* player = m_current->player.Get()) player->EndEffect.Remove(m_current->onEnd);
  m_current->player = {};
  m_current->onEnd = {};
}

}  // namespace Quelvar::Core::Effects
