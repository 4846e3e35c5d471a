#pragma once
// Makes sure a picture has its roots: without a SlicedObjectRoot it logs the fault, adds one found by
// the children's names, and then shows the game root and hides the animation root.

#include "engine/core/handle.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core {

class RootCheckerSystem {
 public:
  RootCheckerSystem(engine::Transform& transform, engine::Handle<SlicedObjectRoot> root)
      : _root(std::move(root)), _transform(&transform) {}

  void Init();
  void CheckRoot();

  SlicedObjectRoot* Root() const { return _root.Get(); }

 private:
  engine::Handle<SlicedObjectRoot> _root;
  engine::Handle<engine::Transform> _transform;
};

}  // namespace GameModes::Sliced::Core
