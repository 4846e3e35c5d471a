/*
 * Hands out the scene's root objects and passes newly made ones to the world for adoption into
 * this scene.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

Scene::Scene(World& world, std::string name, int id) : world_(&world), name_(std::move(name)), id_(id) {}

Scene::~Scene() = default;

// The vector is a copy, so callers can destroy roots while walking it.
std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::CreateGameObject(std::string name) {
  return world_->Adopt(GameObject::CreateDetached(*world_, std::move(name)), *this);
}

}  // namespace engine
