/*
 * Turns the argument list into a HostCommandLine, lays its screen values over loaded settings, and
 * builds the help text. Parse walks the arguments once from left to right, splits off an inline
 * value, and matches the name against a chain of branches. The first bad argument ends it with an
 * error text and no result, so a caller does not get half-read options. When an option is
 * repeated, the last value wins.
 */
#include "engine/host/host_command_line.hpp"

#include <charconv>
#include <string_view>

namespace engine {

std::optional<HostCommandLine> HostCommandLine::Parse(int argc, const char* const* argv, std::string* error,
                                                      bool developmentBuild) {
  // Gives every error branch a single return statement; a null `error` drops the text but the
  // parse still fails.
  auto fail = [&](std::string text) -> std::optional<HostCommandLine> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  HostCommandLine out;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Without an inline value the name is the whole argument. The views point into argv, and what
    // is kept in the result is copied to strings or numbers.
    std::string_view name = arg, value;
    bool inlineValue = false;
    // Splits at the first '=', so "--scene=a=b" gives the name "--scene" and the value "a=b".
    // Arguments that do not start with two dashes are left whole.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    // Fetches the value from either form, and moves `i` past it in the separate form so that the
    // loop does not read it again as an option. Call it at most once per option.
    auto takeValue = [&](std::string_view& v) -> bool {
      if (inlineValue) {
        // "--scene=" counts as a missing value.
        v = value;
        return !v.empty();
      }
      if (i + 1 >= argc) return false;
      // The next argument is taken as it stands, leading dashes included, so "--frames -5" reaches
      // the range check and gets that message.
      v = argv[++i];
      return true;
    };
    // A flag given a value, such as "--headless=1", fails this test and those after it, and ends
    // as an unknown option.
    if (name == "--headless" && !inlineValue) {
      out.headless = true;
    } else if (name == "--offline" && !inlineValue) {
      out.offline = true;
    } else if (name == "--exit-when-playable" && !inlineValue) {
      out.exitWhenPlayable = true;
    } else if (name == "--after-playable") {
      std::string_view v;
      if (!takeValue(v)) return fail("--after-playable needs a number of seconds");
      double seconds = 0.0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
      // `end` must reach the end of the text, or "5s" would pass as 5. The negated comparison also
      // refuses NaN, which from_chars can read and for which every ordinary comparison is false;
      // infinity falls to the upper limit.
      if (ec != std::errc() || end != v.data() + v.size() || !(seconds >= 0.0) || seconds > 3600.0)
        return fail("--after-playable needs seconds from 0 to 3600, not \"" + std::string(v) + "\"");
      out.afterPlayableSeconds = static_cast<float>(seconds);
    } else if ((name == "--help" || name == "-h") && !inlineValue) {
      // Parsing goes on after the help flag, so a bad option later on the line still gives an
      // error instead of help.
      out.help = true;
    } else if (name == "--frames") {
      std::string_view v;
      if (!takeValue(v)) return fail("--frames needs a number");
      int n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Zero and negative counts are refused, which leaves -1 free to mean no limit.
      if (ec != std::errc() || end != v.data() + v.size() || n < 1)
        return fail("--frames needs a whole number from 1, not \"" + std::string(v) + "\"");
      out.frames = n;
    } else if (name == "--screenshot" || name == "--scene" || name == "--data-dir" || name == "--input" ||
               name == "--content-dir" || name == "--frame-times" || name == "--publisher-config") {
      std::string_view v;
      if (!takeValue(v)) return fail(std::string(name) + " needs a path");
      // The content folder is the fallback of this chain. A path option added to the condition
      // above also needs its own arm here, or its value would land in contentDir.
      std::string* target = name == "--screenshot" ? &out.screenshot
                            : name == "--scene"    ? &out.scene
                            : name == "--data-dir" ? &out.dataDir
                            : name == "--input"    ? &out.inputScript
                            : name == "--frame-times" ? &out.frameTimes
                            : name == "--publisher-config" ? &out.publisherConfig
                                                   : &out.contentDir;
      *target = std::string(v);
    } else if (name == "--store-screenshots") {
      std::string_view v;
      if (!takeValue(v)) return fail("--store-screenshots needs a folder");
      // Tested after the value is taken, so a missing folder is reported first in either kind of
      // build.
      if (!developmentBuild) {
        return fail("--store-screenshots is only in development builds (configure with -DPUZZLE_DEVELOPMENT=ON, "
                    "as the debug preset does)");
      }
      out.storeScreenshots = std::string(v);
    } else if (name == "--screen") {
      std::string_view v;
      // The assignment inside the condition stores the parsed size and tests it at once. When the
      // value is missing the parser is not called, and the message quotes an empty text.
      if (!takeValue(v) || !(out.screenSize = ScreenSettings::ParseSize(v)))
        return fail("--screen needs WIDTHxHEIGHT in pixels, not \"" + std::string(v) + "\"");
    } else if (name == "--dpi") {
      std::string_view v;
      if (!takeValue(v) || !(out.dpi = ScreenSettings::ParseDpi(v)))
        return fail("--dpi needs a number above 0, not \"" + std::string(v) + "\"");
    } else if (name == "--safe-insets") {
      std::string_view v;
      if (!takeValue(v) || !(out.safeInsets = ScreenSettings::ParseInsets(v)))
        return fail("--safe-insets needs LEFT,BOTTOM,RIGHT,TOP in whole pixels, not \"" + std::string(v) + "\"");
    } else {
      // Quotes the whole argument, with any inline value. A bare word that no option took as its
      // value also ends here.
      return fail("unknown option \"" + std::string(arg) + "\"");
    }
  }
  return out;
}

// Works on its own copy of the settings and replaces just what was given. With 540 x 960 at 160
// DPI loaded, "--screen 1080x1920" changes the size and leaves the DPI and the insets in pixels as
// they were.
ScreenSettings HostCommandLine::ApplyScreen(ScreenSettings settings) const {
  if (screenSize) {
    settings.width = screenSize->first;
    settings.height = screenSize->second;
  }
  if (dpi) settings.dpi = *dpi;
  // The four insets are replaced as a group, so edges set in the file do not mix with those of the
  // command line.
  if (safeInsets) settings.insets = *safeInsets;
  return settings;
}

// The option of development builds is added in two places, the synopsis and the list below it,
// under the same flag that Parse checks. The text is written by hand, so a new option in Parse has
// to be added here too.
std::string HostCommandLine::Usage(const std::string& program, bool developmentBuild) {
  return "usage: " + program +
         " [--headless] [--frames N] [--screenshot FILE] [--scene FILE] [--data-dir DIR] [--input FILE]"
         " [--content-dir DIR] [--screen WxH] [--dpi N] [--safe-insets L,B,R,T] [--offline]"
         " [--frame-times FILE] [--publisher-config FILE] [--exit-when-playable [--after-playable S]]" +
         std::string(developmentBuild ? " [--store-screenshots DIR]" : "") + "\n"
         "  --headless         run without a window even where there is a display\n"
         "  --frames N         stop after N frames (default: run until the game quits)\n"
         "  --screenshot FILE  write the screen to FILE (PNG) after the last frame\n"
         "  --scene FILE       run this scene file instead of the empty scene\n"
         "  --data-dir DIR     the persistent data folder\n"
         "  --input FILE       scripted input (JSON)\n"
         "  --content-dir DIR  the content folder\n"
         "  --screen WxH       the simulated screen's size in pixels\n"
         "  --dpi N            the simulated screen's DPI\n"
         "  --safe-insets L,B,R,T  pixels a notch or corners take from each edge\n"
         "  --offline          report the internet as not reachable\n"
         "  --frame-times FILE draw every frame and write the frame times to FILE (headless), with a\n"
         "                     summary at exit\n"
         "  --publisher-config FILE  the simulated publisher library's configuration (default:\n"
         "                     native/publisher.json in the content folder)\n"
         "  --exit-when-playable  stop at the first playable frame (a level's picture shown, its screen\n"
         "                     up, the loading screen gone, touch on), printing the frame each start-up\n"
         "                     stage was reached; exit 3 when no level became playable\n"
         "  --after-playable S run S seconds of game time past that frame before stopping\n" +
         std::string(developmentBuild ? "  --store-screenshots DIR  the screenshot maker of the settings, writing the stores'\n"
                                        "                     screenshots to DIR on F1\n"
                                      : "");
}

}  // namespace engine
