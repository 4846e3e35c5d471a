/*
 * Drops a project-wide binding looked up by an object's type and a key.
 */
#include "shell/cycle/game_container_extensions.hpp"

#include <typeindex>

#include "engine/core/object.hpp"
#include "engine/inject/di_container.hpp"
#include "engine/inject/injection.hpp"

namespace Game::Extensions {

void GameContainerExtensions::UnBind(const std::string& key, const engine::Object* data) {
  if (!data) return;
  engine::DiContainer& project = engine::Injection::Current().Project();
  // Dereferencing matters: typeid then yields the derived class, not Object or a pointer type.
  const std::type_index type(typeid(*data));
  if (project.HasBinding(type, key)) project.Unbind(type, key);
}

}  // namespace Game::Extensions
