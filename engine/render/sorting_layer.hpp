#pragma once
// The static face of the current world's sorting layers (see SortingLayers), for game code that
// looks layers up by name.

#include <string>

namespace engine {

class SortingLayer {
 public:
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // The layer's place in the draw order.
  static int GetLayerValueFromID(int id);
};

}  // namespace engine
