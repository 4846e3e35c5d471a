#pragma once
// Sends pooled collect items from a source to a target, each along its own curve, and reports the
// share of the flight's items that have arrived (0..1, 1 when the last arrives). Each flight keeps
// its own counters, so flights that overlap report their own progress; an item whose source or
// target is gone is pooled and counts as arrived. A scene component; the item routines run on it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "engine/inject/injectable.hpp"
#include "framework/effects/collect_effect/collect_item.hpp"
#include "framework/effects/collect_effect/pool_collect_elements.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

class CollectController : public engine::Component, public engine::Injectable {
 public:
  using ProgressHandler = std::function<void(float)>;

  void Inject(engine::DiContainer& container) override;
  void SetPool(PoolCollectElements* pool) { m_pool = engine::Handle<PoolCollectElements>(pool); }

  // Starts a flight of `itemCount` items; a count of 0 or less starts nothing and reports nothing.
  void ResourceFlight(CollectTypeFly typeFly, engine::GameObject* from, engine::GameObject* to, std::int64_t itemCount,
                      std::shared_ptr<CollectConfig> collectConfig, const CollectItem::NewInfo* newInfo,
                      ProgressHandler onAnimProgress);
  void MoveToTarget(engine::GameObject* from, engine::GameObject* to, std::shared_ptr<CollectConfig> collectConfig,
                    const CollectItem::NewInfo* newInfo);
  CollectItem* GetObjFromPool();
  void ReturnToPool(CollectItem* item);

  // The latest flight's items still flying and its size.
  int AnimCount() const { return m_flight ? m_flight->flying : 0; }
  std::int64_t StartAnimCount() const { return m_flight ? m_flight->started : 0; }

 private:
  struct Flight {
    std::int64_t started = 0;
    int flying = 0;
    ProgressHandler onProgress;
    CollectTypeFly typeFly = CollectTypeFly::UiToUi;
  };

  engine::Routine MakeProgress(engine::Handle<CollectItem> item, std::shared_ptr<Flight> flight);
  void Arrived(Flight& flight);

  engine::Handle<PoolCollectElements> m_pool;
  std::int64_t m_objCount = 0;
  ProgressHandler m_onAnimProgress;
  CollectTypeFly m_currentTypeFly = CollectTypeFly::UiToUi;
  std::shared_ptr<Flight> m_flight;
};

}  // namespace Quelvar::Core::Effects::CollectEffect
