#pragma once
// Turns the first finger into pointer events on colliders. When the finger goes down, the main
// camera's ray through it picks the nearest 3D collider (else the 2D collider under it); the
// PointerReceiver components of that collider's object hear down, then drag each frame while the
// finger stays down, then up. The object is held by a handle: one destroyed meanwhile is forgotten.
// A world service installed with the input system; its work runs right after the input update.

#include "engine/core/handle.hpp"

namespace engine {

class GameObject;
class World;

class ColliderPointerEvents {
 public:
  explicit ColliderPointerEvents(World& world);
  ~ColliderPointerEvents();
  ColliderPointerEvents(const ColliderPointerEvents&) = delete;
  ColliderPointerEvents& operator=(const ColliderPointerEvents&) = delete;

  static ColliderPointerEvents& Of(World& world);

  // The object the finger went down on, while it is held.
  GameObject* Pressed() const { return pressed_.Get(); }

  void Update();

 private:
  GameObject* Pick(float x, float y) const;
  template <class Fn>
  void Tell(GameObject& target, Fn&& fn);

  World& world_;
  int hookId_ = 0;
  Handle<GameObject> pressed_;
  int finger_ = -1;
};

}  // namespace engine
