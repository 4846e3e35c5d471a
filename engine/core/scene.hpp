#pragma once
// A loaded (or loading) scene: a named set of root objects, which it owns. Scenes are made and
// destroyed by the scene manager; code holds a Scene* only for the length of a call or an event.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int Id() const { return id_; }
  // True once the load has finished (objects built and woken), false while loading and after unload.
  bool IsLoaded() const { return loaded_; }
  bool IsUnloading() const { return unloading_; }

  // The root objects in order.
  std::vector<GameObject*> RootObjects() const;
  int RootCount() const { return static_cast<int>(roots_.size()); }

  // A new root object of this scene, woken at once when the scene is loaded.
  GameObject* CreateGameObject(std::string name);

  World& GetWorld() const { return *world_; }

 private:
  friend class World;
  friend class SceneManager;
  friend class Transform;
  Scene(World& world, std::string name, int id);

  World* world_;
  std::string name_;
  int id_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
