/*
 * Keeps one list of 3D and one of 2D colliders and answers ray and point queries with a linear
 * scan over them. Each collider stores its own slot number, so removal needs no search: the last
 * entry moves into the gap. That shuffles the lists, so the queries settle ties by instance id and
 * not by position.
 */
#include "engine/physics/physics_world.hpp"

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"

namespace engine {

namespace {
// Registered colliders leave the list when disabled, so this only guards against a collider being
// asked about in the very notice that takes it out.
bool Queryable(const Component& c, std::uint32_t mask) {
  return c.IsActiveAndEnabled() && PhysicsLayers::InMask(c.GetGameObject().Layer(), mask);
}

template <class C>
void AddTo(std::vector<C*>& list, C& c, int& index) {
  // A listed collider has an index of 0 or more, so adding it a second time changes nothing.
  if (index >= 0) return;
  index = static_cast<int>(list.size());
  list.push_back(&c);
}
}  // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.Service<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider& c) { AddTo(colliders_, c, c.registryIndex_); }

void PhysicsWorld::Remove(Collider& c) {
  int i = c.registryIndex_;
  // The slot must hold this very collider; an unlisted one (index -1) is ignored.
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[i] != &c) return;
  // Removing A from [A, B, C] gives [C, B], with C renumbered to 0. The reset to -1 has to come
  // last: when c is itself the last entry, the renumbering writes to c.
  colliders_[i] = colliders_.back();
  colliders_[i]->registryIndex_ = i;
  colliders_.pop_back();
  c.registryIndex_ = -1;
}

void PhysicsWorld::Add(Collider2D& c) { AddTo(colliders2D_, c, c.registryIndex_); }

void PhysicsWorld::Remove(Collider2D& c) {
  int i = c.registryIndex_;
  if (i < 0 || i >= static_cast<int>(colliders2D_.size()) || colliders2D_[i] != &c) return;
  colliders2D_[i] = colliders2D_.back();
  colliders2D_[i]->registryIndex_ = i;
  colliders2D_.pop_back();
  c.registryIndex_ = -1;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) const {
  Collider* best = nullptr;
  float bestDistance = maxDistance;
  for (Collider* c : colliders_) {
    if (!Queryable(*c, layerMask)) continue;
    float d = 0.0f;
    if (!c->IntersectRay(ray, bestDistance, d)) continue;
    // An exact tie goes to the lower instance id, whatever the list order.
    if (!best || d < bestDistance || (d == bestDistance && c->InstanceId() < best->InstanceId())) {
      best = c;
      bestDistance = d;
    }
  }
  // A miss leaves hit as the caller passed it.
  if (!best) return false;
  hit.collider = best;
  hit.distance = bestDistance;
  hit.point = ray.GetPoint(bestDistance);
  return true;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
  Collider2D* best = nullptr;
  float bestZ = 0.0f;
  for (Collider2D* c : colliders2D_) {
    if (!Queryable(*c, layerMask) || !c->OverlapPoint(point)) continue;
    float z = c->worldZ_;
    // Equal z goes to the higher instance id, the reverse of the tie rule in Raycast.
    if (!best || z < bestZ || (z == bestZ && c->InstanceId() > best->InstanceId())) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

}  // namespace engine
