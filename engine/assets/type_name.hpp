#pragma once
// Readable C++ type names for messages ("SlicedModeData", "engine::Sprite"), for types that no
// registration names.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The demangled name of the type.
std::string DemangledTypeName(const std::type_info& type);
std::string DemangledTypeName(std::type_index type);

// The dynamic type of an object (typeid of an expression with side effects draws a warning).
template <class T>
std::type_index TypeOf(const T& object) {
  return typeid(object);
}

namespace detail {
// "(int, std::string)": the C++ names of a list of types.
template <class... T>
std::string TypeListText() {
  std::string out = "(";
  ((out += (out.size() > 1 ? ", " : "") + DemangledTypeName(typeid(T))), ...);
  return out + ")";
}
}  // namespace detail

}  // namespace engine
