/*
 * Demangles a type's name through the C++ ABI and rewrites each "::" as a dot.
 */
#include "puzzle/util/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tools {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so the deleter must be std::free.
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && raw ? raw.get() : type.name();
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
    name.replace(at, 2, ".");
  }
  return name;
}

}  // namespace Tools
