#pragma once
// Loads a level's picture template (a .prefab file whose root carries a SlicedObject) and checks what
// the game would otherwise trip over later: every part has a positions entry and a renderer, the three
// roots exist, no part stands in two groups of one collection, every group, stage and condition
// member is a part of the picture, and every additional-points part has drop zones. A picture that
// fails any rule is refused whole, each problem logged with the file and the object.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab.hpp"

namespace GameModes::Sliced::Core {

class SlicedObject;

class SlicedObjectLoader {
 public:
  // The template at the resource path, or nullptr (logged) when it is missing, is not a picture or
  // breaks a rule.
  static std::shared_ptr<engine::Prefab> Load(const std::string& path);
  // The problems of a picture, each "<file>: <object path>: <what is wrong>"; empty when it is sound.
  static std::vector<std::string> Validate(const SlicedObject& picture, const std::string& file);
};

}  // namespace GameModes::Sliced::Core
