#pragma once
// Utilities over the project-wide dependency-injection container. Static.

#include <string>

namespace engine {
class Object;
}

namespace Game::Extensions {

class GameContainerExtensions {
 public:
  // Removes the project container's binding of `data`'s run-time type under the identifier `key`,
  // when `data` is set and such a binding exists; otherwise nothing happens.
  static void UnBind(const std::string& key, const engine::Object* data);
};

}  // namespace Game::Extensions
