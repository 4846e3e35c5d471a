/*
 * Creates, lends and takes back copies of effect templates. A request by name first looks through
 * the copies already made, and only when none can be used loads the template and instantiates
 * another. Two events lead back from each copy: its end hides it, hangs it under the pool and
 * drops it from the active list, and its destruction removes it from the pool's lists.
 * CreateStaticEffects appends entries without looking for existing ones, so it belongs before the
 * first play; a second entry of the same name stays hidden behind the first.
 */
#include "framework/effects/effects.hpp"

#include <algorithm>

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace Quelvar::Core::Effects {

void Effects::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_effectsPath", m_effectsPath);
  v.Field("m_effectsProperties", m_effectsProperties);
}

const Effects::CopyList* Effects::CreatedEffects(const std::string& name) const {
  for (const Created& c : m_createdEffects) {
    if (c.property && c.property->m_effectName == name) return &c.copies;
  }
  return nullptr;
}

EffectPlayer* Effects::GetEffectFromPool(const std::string& targetName, CopyList*& effects) {
  effects = nullptr;
  auto created = std::find_if(m_createdEffects.begin(), m_createdEffects.end(), [&](const Created& c) {
    return c.property && c.property->m_effectName == targetName;
  });
  if (created != m_createdEffects.end()) {
    CopyList& copies = created->copies;
    effects = &copies;
    // Copies destroyed by someone else leave the list through their destroy notice; a stale handle
    // here would only be skipped.
    EffectPlayer* candidate = nullptr;
    // AddToPlay keeps the list in play order, so the first idle copy is also the one that has
    // rested longest.
    for (auto& h : copies) {
      if (h && !h->IsPlaying()) {
        candidate = h.Get();
        break;
      }
    }
    // With a maximum of 2 and copies A, B both busy, the size 2 reaches the limit and A is taken.
    // AddToPlay then leaves B, A, so the next reuse takes B.
    if (!candidate && static_cast<int>(copies.size()) >= created->property->m_maxCount) {
      for (auto& h : copies) {
        if (h) {
          candidate = h.Get();
          break;
        }
      }
    }
    if (candidate) {
      // Stopping raises EndEffect, so OnEffectEnded takes the busy copy out of the active list
      // before AddToPlay enters it again.
      if (candidate->IsPlaying()) candidate->Stop();
      return candidate;
    }
    std::shared_ptr<engine::Prefab> original = LoadTemplate(created->property);
    if (!original) return nullptr;
    EffectPlayer* copy = CreateEffect(original);
    if (copy) copies.emplace_back(copy);
    return copy;
  }

  auto property = std::find_if(m_effectsProperties.begin(), m_effectsProperties.end(),
                               [&](const std::shared_ptr<EffectProperty>& p) { return p && p->m_effectName == targetName; });
  if (property == m_effectsProperties.end()) {
    engine::Log::Warning("Effect not found: \"" + targetName + "\" is not among the pool's effects; nothing plays");
    return nullptr;
  }
  std::shared_ptr<engine::Prefab> original = LoadTemplate(*property);
  if (!original) return nullptr;
  EffectPlayer* copy = CreateEffect(original);
  if (!copy) return nullptr;
  // An entry is made only once a copy exists, and the maximum is not consulted for this first
  // copy.
  m_createdEffects.push_back({*property, CopyList{engine::Handle<EffectPlayer>(copy)}});
  effects = &m_createdEffects.back().copies;
  return copy;
}

void Effects::AddToPlay(CopyList& effects, EffectPlayer* player) {
  if (!player) return;
  m_activeEffects.emplace_back(player);
  // Remove also drops dead handles. Playing B from A, B, C gives A, C, B.
  Remove(effects, player);
  effects.emplace_back(player);
}

void Effects::CreateStaticEffects() {
  for (const std::shared_ptr<EffectProperty>& property : m_effectsProperties) {
    if (!property || !property->m_isStatic) continue;
    std::shared_ptr<engine::Prefab> original = LoadTemplate(property);
    CopyList copies;
    if (original) {
      for (int i = 0; i < property->m_staticCount; ++i) {
        if (EffectPlayer* copy = CreateEffect(original)) copies.emplace_back(copy);
      }
    }
    // The entry is added even when it has no copies, for example with a static count of 0; a later
    // request finds it and makes a copy on demand.
    m_createdEffects.push_back({property, std::move(copies)});
  }
}

void Effects::StopActiveEffects() {
  // Each stop erases from m_activeEffects through OnEffectEnded, so the loop runs over a copy of
  // the list.
  CopyList active = m_activeEffects;
  for (auto& h : active) {
    if (h) h->Stop();
  }
  // Copies whose stop did not reach the pool (a player that raises no end) stay listed only while alive.
  std::erase_if(m_activeEffects, [](const engine::Handle<EffectPlayer>& h) { return !h; });
}

void Effects::Update() {
  // Dead handles go first, because the loop below dereferences each one without a check.
  std::erase_if(m_activeEffects, [](const engine::Handle<EffectPlayer>& h) { return !h; });
  if (m_activeEffects.empty()) return;
  CopyList finished;
  for (auto& h : m_activeEffects) {
    if (!h->IsPlaying()) finished.push_back(h);
  }
  for (auto& h : finished) {
    // Particles that run out by themselves raise no end. This Stop raises it, and OnEffectEnded
    // takes the copy back.
    if (h) h->Stop();
  }
}

void Effects::OnDestroy() {
  for (Created& c : m_createdEffects) {
    for (auto& h : c.copies) {
      if (!h) continue;
      h->EndEffect.Remove(this, &Effects::OnEffectEnded);
      h->DestroyEffect.Remove(this, &Effects::OnEffectDestroyed);
    }
  }
  m_createdEffects.clear();
  m_activeEffects.clear();
}

std::shared_ptr<engine::Prefab> Effects::LoadTemplate(const std::shared_ptr<EffectProperty>& property) {
  if (auto cached = m_effectsPrefab.find(property.get()); cached != m_effectsPrefab.end()) return cached->second;
  const std::string path = m_effectsPath + property->m_effectName;
  std::shared_ptr<engine::Prefab> original = engine::Resources::Load<engine::Prefab>(path);
  if (!original) {
    engine::Log::Warning("Effect prefab not found: " + path + " (effect \"" + property->m_effectName + "\")");
  } else if (!original->Root().GetComponentInChildren<EffectPlayer>(true)) {
    engine::Log::Warning("Effect prefab not found: " + path + " has no EffectPlayer (effect \"" +
                         property->m_effectName + "\")");
    original.reset();
  }
  // The key is the record's address, so two records with the same name load separately, and
  // renaming a cached record does not load again.
  m_effectsPrefab[property.get()] = original;
  return original;
}

EffectPlayer* Effects::CreateEffect(const std::shared_ptr<engine::Prefab>& original) {
  engine::GameObject* copy = engine::Instantiate(original, &GetTransform());
  if (!copy) return nullptr;
  // A copy stays hidden until EffectPlayer::Play switches its object on.
  copy->SetActive(false);
  auto* player = copy->GetComponentInChildren<EffectPlayer>(true);
  if (!player) return nullptr;
  player->EndEffect.Add(this, &Effects::OnEffectEnded);
  player->DestroyEffect.Add(this, &Effects::OnEffectDestroyed);
  return player;
}

void Effects::OnEffectEnded(EffectPlayer* player) {
  player->GetGameObject().SetActive(false);
  player->GetTransform().SetParent(&GetTransform(), false);
  Remove(m_activeEffects, player);
}

void Effects::OnEffectDestroyed(EffectPlayer* player) {
  // The player calls Stop right after this notice. With the end listener gone, that Stop no longer
  // makes the pool hide and rehang an object that is being destroyed.
  player->EndEffect.Remove(this, &Effects::OnEffectEnded);
  player->DestroyEffect.Remove(this, &Effects::OnEffectDestroyed);
  Remove(m_activeEffects, player);
  for (Created& c : m_createdEffects) Remove(c.copies, player);
}

void Effects::Remove(CopyList& list, EffectPlayer* player) {
  std::erase_if(list, [player](const engine::Handle<EffectPlayer>& h) { return !h || h.Get() == player; });
}

}  // namespace Quelvar::Core::Effects
