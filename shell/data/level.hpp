#pragma once
// A level asset: what the level cycle hands to a game mode. The level's sound configuration joins it
// with the sound work; the puzzle's own kind is SlicedLevel. Shared by everyone who loaded it.

#include "engine/assets/data_asset.hpp"

namespace Data::Level {

class Level : public engine::DataAsset {
 public:
  // Nothing calls it; a derived level may take run-time data through it.
  virtual void Construct(const void* /*level*/) {}
};

}  // namespace Data::Level
