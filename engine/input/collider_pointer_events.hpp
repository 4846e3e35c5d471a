#pragma once
// Turns the first finger into pointer events on colliders. When the finger goes down, the main
// camera's ray through it picks the nearest 3D collider (else the 2D collider under it); the
// PointerReceiver components of that collider's object hear down, then drag each frame while the
// finger stays down, then up. The object is held by a handle: one destroyed meanwhile is forgotten.
// A touch that begins where the screen blocker says something lies over the world (the UI's event
// system installs it) picks nothing.
// A world service installed with the input system; its work runs right after the input update.

#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/math/vector2.hpp"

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

  // The test of a screen point that lies under something drawn over the world and taking touches
  // there (the UI); empty: nothing does.
  void SetScreenBlocker(std::function<bool(Vector2)> blocker) { blocker_ = std::move(blocker); }

  void Update();

 private:
  GameObject* Pick(float x, float y) const;
  template <class Fn>
  void Tell(GameObject& target, Fn&& fn);

  World& world_;
  int hookId_ = 0;
  Handle<GameObject> pressed_;
  int finger_ = -1;
  std::function<bool(Vector2)> blocker_;
};

}  // namespace engine
