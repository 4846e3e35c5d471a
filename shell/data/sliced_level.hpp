#pragma once
// The puzzle mode's level asset: the resource path of the level's picture template. The template is
// loaded (and checked by the level loader) on first use and kept with the asset; a template that is
// missing or refused is logged once, naming the level, and the level has none.

#include <memory>
#include <optional>
#include <string>

#include "shell/data/level.hpp"

namespace engine {
class Prefab;
}

namespace Data::Level {

class SlicedLevel : public Level {
 public:
  // The picture's object template, or null when it is missing or refused (logged on the first call).
  std::shared_ptr<engine::Prefab> SlicedObject() const;
  // The level's name, as analytics report it: the last segment of the asset's resource path when it
  // was loaded from a file, else the template's path.
  std::string Name() const;

  // Serialised: the level's fields, then "slicedObject" (a resource path, "Levels/Fixtures/ThreeParts").
  void VisitFields(engine::FieldVisitor& v) override {
    Level::VisitFields(v);
    v.Field("slicedObject", slicedObject);
  }

  std::string slicedObject;
  // Set by whoever loaded the asset by path (the name analytics carry); empty otherwise.
  std::string assetName;

 private:
  mutable std::optional<std::shared_ptr<engine::Prefab>> _template;
};

}  // namespace Data::Level
