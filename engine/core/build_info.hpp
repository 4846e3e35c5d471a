#pragma once
// The application's identity as the build sets it: the version is the CMake project's version, the
// identifier the PUZZLE_APP_IDENTIFIER setting (a reverse domain name, the store's package name).
// ApplicationInfo starts from them; the definitions are generated into the build folder
// (engine/core/build_info.cpp.in), so a new version rebuilds one file.

namespace engine {

class BuildInfo {
 public:
  static const char* Version();
  static const char* Identifier();
};

}  // namespace engine
