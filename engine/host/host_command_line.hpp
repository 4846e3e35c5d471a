#pragma once
// The executable's options, shared by both hosts:
//   --headless            run without a window even where there is a display
//   --frames N            stop after N frames (default: run until the application quits)
//   --screenshot FILE     write the screen to FILE (PNG) after the last frame
//   --scene FILE          run this scene file instead of the built-in empty scene
//   --data-dir DIR        the persistent data folder (default: $XDG_DATA_HOME/puzzle or
//                         ~/.local/share/puzzle)
//   --input FILE          scripted input (JSON, see engine/input/README.md)
//   --content-dir DIR     the content folder (default: the one the build was made from)
//   --frame-times FILE    headless: draw every frame and write each frame's time to FILE (CSV), with
//                         a summary in the log at exit
// Each option also takes the form --name=value.

#include <optional>
#include <string>

namespace engine {

struct HostCommandLine {
  bool headless = false;
  int frames = -1;  // -1: until the application quits
  std::string screenshot;
  std::string scene;
  std::string dataDir;
  std::string inputScript;
  std::string contentDir;
  std::string frameTimes;
  bool help = false;

  // nullopt with `error` set for an unknown option, a missing value or a bad number.
  static std::optional<HostCommandLine> Parse(int argc, const char* const* argv, std::string* error);
  static std::string Usage(const std::string& program);
};

}  // namespace engine
