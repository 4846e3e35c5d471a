#pragma once
// What a pooled item does: it learns its pool, and gives itself back to it. The pool is held weakly:
// an item taken from a pool that has since been replaced or destroyed is destroyed on Release
// instead of going back.

#include <memory>

#include "engine/core/handle.hpp"
#include "engine/core/object_pool.hpp"

namespace engine {
class GameObject;
}

namespace Quelvar::Core::Pool {

// The engine's pool of scene objects.
using ScenePool = engine::ObjectPool<engine::Handle<engine::GameObject>>;

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void InitPool(std::weak_ptr<ScenePool> pool) = 0;
  virtual void Release() = 0;
};

}  // namespace Quelvar::Core::Pool
