#pragma once
// The readable name of a type as the game's messages print it: namespaces joined by dots
// ("Game.Sound.SoundManager").

#include <string>
#include <typeinfo>

namespace Tools {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
  return DemangledTypeName(typeid(T));
}

}  // namespace Tools
