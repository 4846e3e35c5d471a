/*
 * Sends pooled items from one object to another, with one routine per item, and reports progress
 * as they land. ResourceFlight stores the count, kind and handler in members, and MoveToTarget
 * copies them into a Flight shared by its routines, so a later call can overwrite the members
 * while earlier items are still flying. A routine waits out the start delay, moves its item until
 * the flight time is up, hands it back to the pool and calls Arrived.
 */
#include "framework/effects/collect_effect/collect_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/render/camera.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

namespace {

// Must agree with the switch in GetObjFromPool, so that an item goes back under the kind it was
// taken as; WorldToUi flies World items.
CollectTypeItem ItemKindOf(CollectTypeFly fly) {
  return fly == CollectTypeFly::UiToUi ? CollectTypeItem::Ui : CollectTypeItem::World;
}

}  // namespace

void CollectController::Inject(engine::DiContainer& container) {
  m_pool = engine::Handle<PoolCollectElements>(&container.Resolve<PoolCollectElements>());
}

void CollectController::ResourceFlight(CollectTypeFly typeFly, engine::GameObject* from, engine::GameObject* to,
                                       std::int64_t itemCount, std::shared_ptr<CollectConfig> collectConfig,
                                       const CollectItem::NewInfo* newInfo, ProgressHandler onAnimProgress) {
  m_onAnimProgress = std::move(onAnimProgress);
  m_objCount = itemCount;
  m_currentTypeFly = typeFly;
  // The flight's own copy of the look, so a caller's later change cannot reach items still to start.
  std::unique_ptr<CollectItem::NewInfo> look = newInfo ? std::make_unique<CollectItem::NewInfo>(*newInfo) : nullptr;
  MoveToTarget(from, to, std::move(collectConfig), look.get());
}

void CollectController::MoveToTarget(engine::GameObject* from, engine::GameObject* to,
                                     std::shared_ptr<CollectConfig> collectConfig, const CollectItem::NewInfo* newInfo) {
  // A count of zero or less starts nothing and makes no progress call.
  if (m_objCount <= 0) return;
  auto flight = std::make_shared<Flight>();
  flight->started = m_objCount;
  flight->onProgress = m_onAnimProgress;
  flight->typeFly = m_currentTypeFly;
  m_flight = flight;
  for (std::int64_t i = 0; i < m_objCount; ++i) {
    CollectItem* item = GetObjFromPool();
    if (!item) {
      // No template for this kind: the item that cannot fly counts as arrived.
      Arrived(*flight);
      continue;
    }
    std::unique_ptr<CollectItem::NewInfo> own = newInfo ? std::make_unique<CollectItem::NewInfo>(*newInfo) : nullptr;
    item->SetInfo(m_currentTypeFly, from, to, collectConfig, own.get());
    // Counted before the routine starts, because that routine subtracts it again through Arrived.
    ++flight->flying;
    StartRoutine(MakeProgress(engine::Handle<CollectItem>(item), flight));
  }
}

CollectItem* CollectController::GetObjFromPool() {
  PoolCollectElements* pool = m_pool.Get();
  if (!pool) return nullptr;
  CollectItem* item = nullptr;
  switch (m_currentTypeFly) {
    case CollectTypeFly::WorldToUi: {
      engine::Camera* camera = engine::Camera::Main();
      item = pool->GetObjFromPool(CollectTypeItem::World, camera ? &camera->GetTransform() : nullptr);
      break;
    }
    case CollectTypeFly::UiToUi: item = pool->GetObjFromPool(CollectTypeItem::Ui); break;
    case CollectTypeFly::WorldToWorld: item = pool->GetObjFromPool(CollectTypeItem::World); break;
  }
  if (item) item->SetIsPlaying(true);
  return item;
}

void CollectController::ReturnToPool(CollectItem* item) {
  if (!item) return;
  item->SetIsPlaying(false);
  if (PoolCollectElements* pool = m_pool.Get()) pool->ReturnToPool(item, ItemKindOf(m_currentTypeFly));
}

void CollectController::Arrived(Flight& flight) {
  if (flight.flying > 0) --flight.flying;
  // The share of the flight that is not in the air. With 4 started and all 4 flying, the first
  // arrival leaves 3 and gives 1 - 3/4 = 0.25; the last gives 1.
  const float progress =
      flight.started > 0 ? 1.0f - static_cast<float>(static_cast<double>(flight.flying) / static_cast<double>(flight.started))
                         : 1.0f;
  if (flight.onProgress) engine::Guard("collect flight progress", [&] { flight.onProgress(progress); });
}

// Both parameters are taken by value: the coroutine keeps the flight alive across its waits, and
// the handle can be tested after each one for an item that has gone.
engine::Routine CollectController::MakeProgress(engine::Handle<CollectItem> item, std::shared_ptr<Flight> flight) {
  co_await engine::WaitForSeconds(item ? item->DelayStartTime() : 0.0f);
  if (!item) {
    // An item lost during its delay still counts as arrived, otherwise the progress would never
    // reach 1.
    Arrived(*flight);
    co_return;
  }
  // Set before activation, so the item does not appear in the state its last flight left.
  item->SetState(0.0f);
  item->GetGameObject().SetActive(true);
  float elapsed = 0.0f;
  for (;;) {
    if (!item) {
      Arrived(*flight);
      co_return;
    }
    // Here the item itself still exists and can go back to the pool; with a dead handle there is
    // nothing to return.
    if (item->ObjectDestroyed()) {
      item->SetIsPlaying(false);
      if (PoolCollectElements* pool = m_pool.Get()) pool->ReturnToPool(item.Get(), ItemKindOf(flight->typeFly));
      Arrived(*flight);
      co_return;
    }
    // Leaving before the division keeps a flight time of 0 from dividing by zero. With a time of 1
    // s and frames of 0.4 s the states are 0, 0.4 and 0.8; at 1.2 the loop ends.
    if (elapsed >= item->DelayTime()) break;
    item->SetState(elapsed / item->DelayTime());
    elapsed += engine::Time::DeltaTime();
    co_await engine::WaitForNextFrame();
  }
  // The loop stops short of the end, so the final state is set explicitly.
  item->SetState(1.0f);
  item->SetIsPlaying(false);
  // The kind comes from the flight, since m_currentTypeFly may by now belong to a newer flight of
  // another kind.
  if (PoolCollectElements* pool = m_pool.Get()) pool->ReturnToPool(item.Get(), ItemKindOf(flight->typeFly));
  // Reported last, so a progress handler that starts another flight runs after this item has been
  // handed back.
  Arrived(*flight);
  co_await engine::WaitForNextFrame();
}

}  // namespace Quelvar::Core::Effects::CollectEffect
