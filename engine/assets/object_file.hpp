#pragma once
// Object trees in files (the format is in docs/formats.md): a template file holds one object, a scene
// file {"objects": [...]} its root objects. Each object has a name, an active flag, a layer, a
// transform, its components by registered type name with their fields, and its children. A reference
// inside the file is the path from the file's root: below the template's root object ("GameRoot/sun",
// "" for the root itself), or from a scene root's name ("Canvas/Button"); "#Type" names a component
// of the object ("GameRoot/sun#ItemView", "#Type[1]" for the second one of that type).
//
// Reading checks everything and builds nothing half: any problem (an unknown component type, an
// unknown field, a value of the wrong kind, a dangling reference, a missing asset) is reported with
// the file, the object path and the field, and the whole tree is dropped.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_value.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

class World;

class ObjectFile {
 public:
  // The detached tree of a template file; nullptr, with every problem in `errors`, when the file does
  // not match. `file` names the file in the messages.
  static std::unique_ptr<GameObject> ReadTemplate(World& world, const JsonValue& json, const std::string& file,
                                                  std::vector<std::string>& errors);
  // The detached root objects of a scene file; empty, with every problem in `errors`, when it does not
  // match (a scene may also be empty: look at `errors`).
  static std::vector<std::unique_ptr<GameObject>> ReadScene(World& world, const JsonValue& json, const std::string& file,
                                                            std::vector<std::string>& errors);

  // The file of a tree. References that leave the tree and components of unregistered types cannot be
  // written: they are reported in `errors` (and written as null, or left out).
  static JsonValue WriteTemplate(GameObject& root, std::vector<std::string>& errors);
  static JsonValue WriteScene(const std::vector<GameObject*>& roots, std::vector<std::string>& errors);
};

}  // namespace engine
