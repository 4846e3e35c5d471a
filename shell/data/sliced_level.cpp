/*
 * Resolves a level's picture template from its path on first request and keeps the answer, and
 * cuts the level's short name out of a path.
 */
#include "shell/data/sliced_level.hpp"

#include "engine/assets/prefab.hpp"
#include "engine/core/log.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"

namespace Data::Level {

std::shared_ptr<engine::Prefab> SlicedLevel::SlicedObject() const {
  // The optional tells "not tried yet" from "tried and null", so a failed load is neither repeated
  // nor logged again.
  if (!_template) {
    _template = slicedObject.empty() ? nullptr : GameModes::Sliced::Core::SlicedObjectLoader::Load(slicedObject);
    if (!*_template) engine::Log::Error("The level " + Name() + " has no usable picture template (\"" + slicedObject + "\")");
  }
  return *_template;
}

std::string SlicedLevel::Name() const {
  const std::string& path = assetName.empty() ? slicedObject : assetName;
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Data::Level
