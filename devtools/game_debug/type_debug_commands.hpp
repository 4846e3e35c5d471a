#pragma once
// The debug command codes that the debug panel fires; each is its own name.

namespace Quelvar::Core::GameDebug {

struct TypeDebugCommands {
  static constexpr const char* CompleteLevel = "CompleteLevel";
  static constexpr const char* FillPictures = "FillPictures";
  static constexpr const char* NextLevel = "NextLevel";
  static constexpr const char* PrevLevel = "PrevLevel";
  static constexpr const char* RestartLevel = "RestartLevel";
  static constexpr const char* SetLevel = "SetLevel";
};

}  // namespace Quelvar::Core::GameDebug
