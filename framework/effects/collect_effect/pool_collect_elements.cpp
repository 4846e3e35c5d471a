/*
 * Creates collect items per kind and lends them out. m_poolObj holds the items of a kind whether
 * lent or not, and m_outPool records the loans. An item counts as idle by its IsPlaying flag,
 * which nothing here sets, so the borrower must raise it on taking an item and clear it when done.
 */
#include "framework/effects/collect_effect/pool_collect_elements.hpp"

#include <algorithm>

#include "engine/assets/instantiate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

void PoolCollectElements::Inject(engine::DiContainer&) { CreateStartElements(); }

void PoolCollectElements::CreateStartElements() {
  CreateItems(m_protoUiInfo);
  CreateItems(m_protoWorldInfo);
}

void PoolCollectElements::CreateItems(PoolCollectProtoInfo& info) {
  if (!info.m_protoElement) return;
  for (int i = 0; i < info.m_startCount; ++i) CreateItem(info);
}

CollectItem* PoolCollectElements::CreateItem(PoolCollectProtoInfo& info) {
  CollectItem* proto = info.m_protoElement.Get();
  if (!proto) return nullptr;
  CollectItem* item = engine::Instantiate(*proto, info.m_parent.Get());
  if (!item) return nullptr;
  info.m_poolObj.emplace_back(item);
  // GetObjFromPool does not switch the item on again; that is left to the borrower.
  item->GetGameObject().SetActive(false);
  return item;
}

CollectItem* PoolCollectElements::GetObjFromPool(CollectTypeItem typeItem, engine::Transform* newParent) {
  PoolCollectProtoInfo& info = Info(typeItem);
  // Destroyed items go first, so the loop can use each handle and the size compared with
  // m_maxCount counts living items.
  std::erase_if(info.m_poolObj, [](const engine::Handle<CollectItem>& h) { return !h; });
  CollectItem* item = nullptr;
  for (auto& h : info.m_poolObj) {
    if (!h->IsPlaying()) {
      item = h.Get();
      break;
    }
  }
  // With a maximum of 30 and all 30 playing, the next request takes the first item out of its
  // running flight.
  if (!item && static_cast<int>(info.m_poolObj.size()) >= info.m_maxCount && !info.m_poolObj.empty()) {
    item = info.m_poolObj.front().Get();
  }
  if (!item) item = CreateItem(info);
  if (!item) return nullptr;
  if (newParent) item->GetTransform().SetParent(newParent, true);
  info.m_outPool.emplace_back(item);
  return item;
}

void PoolCollectElements::ReturnToPool(CollectItem* item, CollectTypeItem typeItem) {
  if (!item) return;
  PoolCollectProtoInfo& info = Info(typeItem);
  item->GetGameObject().SetActive(false);
  item->GetTransform().SetParent(info.m_parent.Get(), false);
  auto it = std::find_if(info.m_outPool.begin(), info.m_outPool.end(),
                         [item](const engine::Handle<CollectItem>& h) { return h.Get() == item; });
  // A single entry is removed per return, since an item reused at the maximum is listed once for
  // each loan.
  if (it != info.m_outPool.end()) info.m_outPool.erase(it);
}

}  // namespace Quelvar::Core::Effects::CollectEffect
