#pragma once
// Loads a level's picture template (a .prefab file whose root carries a SlicedObject) and checks what
// the game would otherwise trip over later: every part has a positions entry and a renderer, the three
// roots exist, no part stands in two groups of one collection, every group, stage and condition
// member is a part of the picture, every additional-points part has drop zones, the picture has its
// LevelAnimator, a staged picture lists each part in exactly one stage, replace records, views to
// enable and local effects are complete, and every part's sorting order lies in -32768..32767 (the
// depth both placement modes derive from it stays inside the cameras' range). A picture that fails
// any rule is refused whole, each problem logged with the file and the object.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/prefab.hpp"

namespace SlicedGameMode::Effects {
class EffectManager;
}

namespace GameModes::Sliced::Core {

class SlicedObject;

class SlicedObjectLoader {
 public:
  // The template at the resource path, or nullptr (logged) when it is missing, is not a picture or
  // breaks a rule.
  static std::shared_ptr<engine::Prefab> Load(const std::string& path);
  // The problems of a picture, each "<file>: <object path>: <what is wrong>"; empty when it is sound.
  static std::vector<std::string> Validate(const SlicedObject& picture, const std::string& file);
  // The parts' effect names against the effect table the picture will be played with; empty without
  // a table (nothing to check against).
  static std::vector<std::string> ValidateEffects(const SlicedObject& picture,
                                                  const ::SlicedGameMode::Effects::EffectManager* effects,
                                                  const std::string& file);

  static constexpr int kMinSortingOrder = -32768;
  static constexpr int kMaxSortingOrder = 32767;
};

}  // namespace GameModes::Sliced::Core
