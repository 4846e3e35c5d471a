#pragma once
// The call-event codes of a level: who raises them and who answers is fixed by the level cycle, the
// picture and the in-level screen. Each code's value is its own name, and each needs its call-event
// configuration asset.

namespace TypeCallEventCommands {

inline constexpr const char* CompleteLevel = "CompleteLevel";
inline constexpr const char* Hint = "Hint";
inline constexpr const char* MoveNextLevel = "MoveNextLevel";
inline constexpr const char* PreCompleteLevel = "PreCompleteLevel";
inline constexpr const char* RestartLevel = "RestartLevel";
inline constexpr const char* SetLevelSound = "SetLevelSound";
inline constexpr const char* StartLevel = "StartLevel";

}  // namespace TypeCallEventCommands
