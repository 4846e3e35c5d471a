#pragma once
// An object template: a detached object tree (outside every scene) that is never woken and never
// updated, loaded from a ".prefab" file or built in code. Instantiate (engine/assets/instantiate.hpp)
// makes live copies of it. The asset owns the tree; everyone who loaded it shares the asset.

#include <memory>

#include "engine/core/asset.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class Prefab final : public Asset {
 public:
  // `root` must be detached (GameObject::CreateDetached).
  explicit Prefab(std::unique_ptr<GameObject> root);
  ~Prefab() override;

  GameObject& Root() const { return *root_; }
  // A component of the template's root object.
  template <class T>
  T* GetComponent() const {
    return root_->GetComponent<T>();
  }

 private:
  std::unique_ptr<GameObject> root_;
};

}  // namespace engine
