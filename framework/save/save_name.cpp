/*
 * Decides whether a name can serve as a single file name, and makes a refused name printable.
 */
#include "framework/save/save_name.hpp"

#include <cstdio>

namespace Quelvar::Core {

namespace {
bool IsControl(char c) {
  // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below 0x20
  // without this cast.
  auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}
}  // namespace

bool SaveName::Usable(std::string_view name) {
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (IsControl(c)) return false;
  }
  return true;
}

std::string SaveName::Shown(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (IsControl(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace Quelvar::Core
