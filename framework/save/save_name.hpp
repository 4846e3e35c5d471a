#pragma once
// The rule for the names of the stores' files (data-store record keys, binary save names): a name
// becomes one file directly in the store's folder, so it may not be empty, hold a path separator or
// "..", or hold a control character (a NUL would end the file name early and name another file).
// Stateless.

#include <string>
#include <string_view>

namespace Quelvar::Core {

class SaveName {
 public:
  static bool Usable(std::string_view name);
  // The name as a log line shows it: control characters written as \xNN.
  static std::string Shown(std::string_view name);
};

}  // namespace Quelvar::Core
