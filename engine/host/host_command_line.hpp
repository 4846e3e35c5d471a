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
//   --screen WxH          the simulated screen's size in pixels (default: settings/screen.json)
//   --dpi N               its DPI
//   --safe-insets L,B,R,T pixels taken from the left, bottom, right and top edges (a notch: 0,0,0,44)
//   --offline             the device reports the internet as not reachable
//   --frame-times FILE    headless: draw every frame and write each frame's time to FILE (CSV), with
//                         a summary in the log at exit
//   --publisher-config FILE  the simulated publisher library's configuration
//   --exit-when-playable  stop at the first playable frame (the game decides what that is)
//   --after-playable S    ... S seconds of game time after it
//   --store-screenshots DIR  development builds only: the screenshot maker of the settings, writing
//                         the store's screenshots to DIR on its key (F1)
// Each option also takes the form --name=value.

#include <optional>
#include <string>
#include <utility>

#include "engine/host/screen_settings.hpp"

namespace engine {

struct HostCommandLine {
  bool headless = false;
  int frames = -1;  // -1: until the application quits
  std::string screenshot;
  std::string scene;
  std::string dataDir;
  std::string inputScript;
  std::string contentDir;
  bool offline = false;
  std::string frameTimes;
  std::string publisherConfig;
  bool exitWhenPlayable = false;
  float afterPlayableSeconds = 0.0f;
  std::string storeScreenshots;
  bool help = false;
  std::optional<std::pair<int, int>> screenSize;
  std::optional<float> dpi;
  std::optional<SafeInsets> safeInsets;

  // The screen settings with what the command line gives laid over them.
  ScreenSettings ApplyScreen(ScreenSettings settings) const;

  // nullopt with `error` set for an unknown option, a missing value or a bad number, and for an option
  // of development builds (--store-screenshots) when `developmentBuild` is false.
  static std::optional<HostCommandLine> Parse(int argc, const char* const* argv, std::string* error,
                                              bool developmentBuild = false);
  static std::string Usage(const std::string& program, bool developmentBuild = false);
};

}  // namespace engine
