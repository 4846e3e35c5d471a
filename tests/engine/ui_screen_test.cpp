// The simulated screen (settings file and command line: size, DPI, safe-area insets) and HTML colour
// texts.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "engine/host/host_command_line.hpp"
#include "engine/host/screen_settings.hpp"
#include "engine/ui/html_color.hpp"
#include "tests/engine/support/temp_dir.hpp"

namespace {

using engine::Color;
using engine::HtmlColor;

TEST(HtmlColors, ParseTheFourHexFormsAndTheNamesAndRefuseTheRest) {
  // A case with no expected colour is a text that Parse must refuse. In the short forms each digit
  // stands for itself twice, so the 8 of "#F80" becomes 0x88. The mixed-case rows show that
  // neither hex digits nor names depend on case.
  struct Case {
    const char* text;
    std::optional<Color> expected;
  } cases[] = {
      {"#F80", Color(1, 0x88 / 255.0f, 0)},
      {"#F808", Color(1, 0x88 / 255.0f, 0, 0x88 / 255.0f)},
      {"#12ab9C", Color(0x12 / 255.0f, 0xAB / 255.0f, 0x9C / 255.0f)},
      {"#FFFFFF80", Color(1, 1, 1, 128 / 255.0f)},
      {"red", Color(1, 0, 0)},
      {"Grey", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
      {"MAGENTA", Color(1, 0, 1)},
      {"lightblue", Color(173 / 255.0f, 216 / 255.0f, 230 / 255.0f)},
      {"FFFFFF", std::nullopt},     // hex needs the '#'
      {"#12345", std::nullopt},     // five digits
      {"#GG0000", std::nullopt},    // not hex
      {"#", std::nullopt},
      {"", std::nullopt},
      {"reddish", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = HtmlColor::Parse(c.text);
    // A mismatch here ends the test, so both optionals hold a colour when the next line
    // dereferences them.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (got) EXPECT_EQ(*got, *c.expected) << c.text;
  }
  // The way back writes eight upper-case digits with the alpha last: 128 / 255 is byte 128, hex
  // 80.
  EXPECT_EQ(HtmlColor::ToRgba(Color(1, 0, 0, 128 / 255.0f)), "#FF000080");
}

TEST(ScreenSettings, TheCommandLineOverridesTheFileAndTheNotchBecomesTheSafeArea) {
  enginetest::TempDir dir;
  std::filesystem::path path = dir / "screen.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before LoadFile
  // opens the path.
  std::ofstream(path) << R"({"width": 1080, "height": 1920, "dpi": 440, "safeInsets": {"top": 132, "bottom": 60}})";
  engine::ScreenSettings file = engine::ScreenSettings::LoadFile(path);
  // Both spellings are covered: the value as the next argument and the value after '='.
  const char* argv[] = {"puzzle", "--dpi", "320", "--safe-insets=0,0,0,88"};
  std::string error;
  auto line = engine::HostCommandLine::Parse(4, argv, &error);
  ASSERT_TRUE(line) << error;
  engine::ScreenState state;
  // ApplyScreen returns the merged settings and leaves `file` as it was loaded, which the last
  // check relies on.
  line->ApplyScreen(file).ApplyTo(state);
  EXPECT_EQ(state.width, 1080);
  EXPECT_EQ(state.height, 1920);
  EXPECT_EQ(state.dpi, 320.0f);
  // The four insets replace the file's as a set: its bottom 60 is gone, so y is 0. The fourth
  // number is the top, taken off the height: 1920 - 88 = 1832.
  EXPECT_EQ(state.safeArea, engine::Rect(0, 0, 1080, 1920 - 88));
  EXPECT_EQ(state.orientation, engine::ScreenOrientation::Portrait);
  // The file alone: both insets.
  file.ApplyTo(state);
  // y counts up from the bottom edge, so the bottom inset lifts the area to 60 and the height is
  // 1920 - 132 - 60 = 1728.
  EXPECT_EQ(state.safeArea, engine::Rect(0, 60, 1080, 1920 - 132 - 60));
}

TEST(ScreenSettings, BadValuesAreRefusedWithTheirNameAndTheDefaultsStay) {
  // The capture has to exist before LoadFile runs, or the refusals would be logged unseen.
  engine::ScopedLogCapture log;
  enginetest::TempDir dir;
  std::filesystem::path path = dir / "screen.json";
  std::ofstream(path) << R"({"width": -3, "height": 800, "dpi": "high", "safeInsets": {"top": 1000, "left": 1.5}})";
  engine::ScreenSettings s = engine::ScreenSettings::LoadFile(path);
  // Each value is judged alone: the bad width falls back to 540 while the good height beside it is
  // kept.
  EXPECT_EQ(s.width, 540);
  EXPECT_EQ(s.height, 800);
  EXPECT_EQ(s.dpi, 160.0f);
  EXPECT_EQ(s.insets.left, 0);
  EXPECT_TRUE(log.Contains("\"width\" must be a whole number from 1 to 16384"));
  EXPECT_TRUE(log.Contains("\"dpi\" must be a number above 0"));
  EXPECT_TRUE(log.Contains("\"left\" must be a whole number"));
  // Insets that leave no room are scaled down, with an error, and a pixel of safe area stays.
  engine::ScreenState state;
  // A bottom of 600 alone would leave 200 of the 800 pixels. With the 1000 read from the file as
  // the top, nothing is left.
  s.insets.bottom = 600;
  s.ApplyTo(state);
  EXPECT_GE(state.safeArea.height, 1.0f);
  EXPECT_LE(state.safeArea.YMax(), 800.0f);
  EXPECT_TRUE(log.Contains("leave no room on a 540 x 800 screen"));

  // Opening the same path again truncates it, so none of the earlier JSON remains.
  std::ofstream(path) << "{ not json";
  engine::ScreenSettings broken = engine::ScreenSettings::LoadFile(path);
  EXPECT_EQ(broken.width, 540);
  EXPECT_TRUE(log.Contains(path.string() + ": not a JSON object"));
  // A missing file is the defaults, silently.
  int errors = log.Errors();
  EXPECT_EQ(engine::ScreenSettings::LoadFile(dir / "none.json").height, 960);
  EXPECT_EQ(log.Errors(), errors);
}

TEST(ScreenSettings, CommandLineFormsAreCheckedWhole) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"--screen", "720x1280"}, true}, {{"--screen=720x"}, false},     {{"--screen", "0x10"}, false},
      {{"--dpi", "0"}, false},          {{"--dpi", "2.5"}, true},       {{"--safe-insets", "1,2,3"}, false},
      {{"--safe-insets", "1,2,3,-4"}, false}, {{"--safe-insets", "0,34,0,88"}, true},
  };
  for (const Case& c : cases) {
    // The program's name takes index 0, so the options start at index 1, as on a real command
    // line.
    std::vector<const char*> argv{"puzzle"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string error;
    auto parsed = engine::HostCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), &error);
    EXPECT_EQ(parsed.has_value(), c.ok) << c.args.front() << " " << error;
  }
}

}  // namespace
