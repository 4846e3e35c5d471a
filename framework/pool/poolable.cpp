/*
 * Returns the object to its pool, or destroys it when the weak pointer no longer locks.
 */
#include "framework/pool/poolable.hpp"

#include "engine/core/world.hpp"

namespace Quelvar::Core::Pool {

void Poolable::Release() {
  if (std::shared_ptr<ScenePool> pool = _pool.lock()) {
    pool->Release(engine::Handle<engine::GameObject>(&GetGameObject()));
    return;
  }
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace Quelvar::Core::Pool
