#pragma once
// The pools of collect items, one per item kind (UI images and world meshes): items made in advance,
// handed out idle first, the first item again once the pool is at its maximum, and taken back under
// their parent. A scene component; its items hang under each kind's parent.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/inject/injectable.hpp"
#include "framework/effects/collect_effect/collect_item.hpp"

namespace engine {
class Transform;
}

namespace Quelvar::Core::Effects::CollectEffect {

class PoolCollectElements : public engine::Component, public engine::Injectable {
 public:
  struct PoolCollectProtoInfo {
    CollectItem* ProtoElement() const { return m_protoElement.Get(); }
    engine::Transform* Parent() const { return m_parent.Get(); }
    int MaxCount() const { return m_maxCount; }
    int StartCount() const { return m_startCount; }
    std::vector<engine::Handle<CollectItem>>& PoolObj() { return m_poolObj; }
    std::vector<engine::Handle<CollectItem>>& OutPool() { return m_outPool; }
    void VisitFields(engine::FieldVisitor& v) {
      v.Field("m_protoElement", m_protoElement);
      v.Field("m_parent", m_parent);
      v.Field("m_maxCount", m_maxCount);
      v.Field("m_startCount", m_startCount);
    }

    engine::Handle<CollectItem> m_protoElement;
    engine::Handle<engine::Transform> m_parent;
    int m_maxCount = 30;
    int m_startCount = 30;
    std::vector<engine::Handle<CollectItem>> m_poolObj;
    std::vector<engine::Handle<CollectItem>> m_outPool;
  };

  // The container calls this right after injection: the start items.
  void Inject(engine::DiContainer& container) override;
  // The start items of the Ui kind, then of the World kind.
  void CreateStartElements();
  CollectItem* CreateItem(PoolCollectProtoInfo& info);
  // An item of that kind: idle first, else (at the maximum) the first, else a new one; under
  // `newParent` when given (keeping its world position).
  CollectItem* GetObjFromPool(CollectTypeItem typeItem, engine::Transform* newParent = nullptr);
  void ReturnToPool(CollectItem* item, CollectTypeItem typeItem);

  PoolCollectProtoInfo& Info(CollectTypeItem typeItem) {
    return typeItem == CollectTypeItem::Ui ? m_protoUiInfo : m_protoWorldInfo;
  }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("m_protoUiInfo", m_protoUiInfo);
    v.Field("m_protoWorldInfo", m_protoWorldInfo);
  }

  PoolCollectProtoInfo m_protoUiInfo;
  PoolCollectProtoInfo m_protoWorldInfo;

 private:
  void CreateItems(PoolCollectProtoInfo& info);
};

}  // namespace Quelvar::Core::Effects::CollectEffect
