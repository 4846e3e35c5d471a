#pragma once
// Copies object trees: the objects with their names, active flags, layers and local transforms, and
// their components with every serialised field (FieldCloner), references inside the tree pointing
// into the copy. The copy is detached (never woken) until it is put into the world.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/field_cloner.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class ObjectCloner {
 public:
  // A detached copy of `source` and everything under it, its root named `rootName`. Components of
  // unregistered types cannot be made and are left out, with a line in `errors`. `map`, when given,
  // receives each original object and component with its copy.
  static std::unique_ptr<GameObject> Clone(GameObject& source, std::string rootName, std::vector<std::string>& errors,
                                           FieldCloner::ObjectMap* map = nullptr);
};

}  // namespace engine
