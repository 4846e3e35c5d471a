#pragma once
// Which assets a typed load accepts: those of type T or of a type derived from it.

#include <typeindex>

#include "engine/core/asset.hpp"

namespace engine {

struct AssetQuery {
  std::type_index type = typeid(Asset);
  bool (*accepts)(const Asset&) = [](const Asset&) { return true; };

  template <class T>
  static AssetQuery Of() {
    return {typeid(T), [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }};
  }
};

}  // namespace engine
