#pragma once
// The usual pooled item: a component that keeps its pool and gives its object back to it.

#include <memory>

#include "engine/core/component.hpp"
#include "framework/pool/i_poolable.hpp"

namespace Quelvar::Core::Pool {

class Poolable : public engine::Component, public IPoolable {
 public:
  void InitPool(std::weak_ptr<ScenePool> pool) override { _pool = std::move(pool); }
  // Back to the pool; destroyed instead when the pool is gone.
  void Release() override;

 protected:
  std::weak_ptr<ScenePool> _pool;
};

}  // namespace Quelvar::Core::Pool
