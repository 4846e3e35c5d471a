/*
 * Takes ownership of the template's object tree and frees it with the asset.
 */
#include "engine/assets/prefab.hpp"

namespace engine {

Prefab::Prefab(std::unique_ptr<GameObject> root) : root_(std::move(root)) {}

Prefab::~Prefab() = default;

}  // namespace engine
