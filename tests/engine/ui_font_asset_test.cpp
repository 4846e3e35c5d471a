// Fonts in the resource store: a font file itself, and a ".font" description naming a font file
// (absolute, or relative to the description), so content can use the system's fonts; each broken
// description is refused with a line naming it.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/ui_types.hpp"
#include "support/data_test.hpp"
#include "support/temp_dir.hpp"

using namespace engine;

namespace {

// Fonts are loaded by name through the resource store after its content root is pointed at a
// folder: a temporary one with descriptions written on the spot, then the project's own content.
// Good descriptions must give a font, broken ones null and one log entry naming the file. The good
// cases need a font installed at this path.
const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAssetTest : public enginetest::DataTest {
 protected:
  // gtest builds a new fixture for each test, so this runs before each body.
  FontAssetTest() { RegisterUiTypes(); }
};

TEST_F(FontAssetTest, DescriptionsLoadTheFontTheyNameAndBrokenOnesAreRefused) {
  enginetest::TempDir dir;
  dir.Write("Fonts/System.font", std::string(R"({"file": ")") + kSystemFont + R"("})");
  dir.Write("Fonts/Face.font", std::string(R"({"file": ")") + kSystemFont + R"(", "face": 0})");
  struct Bad {
    const char* name;
    const char* text;
    const char* why;
  };
  // NotAFont names the NotJson description beside it, a file that exists but holds no font;
  // Missing names no file at all.
  const Bad bad[] = {
      {"NotJson", "{\"file\": ", "not a font description"},
      {"NoFile", R"({"face": 0})", "not a font description"},
      {"FileNotText", R"({"file": 7})", "not a font description"},
      {"NegativeFace", R"({"file": "x.ttf", "face": -1})", "\"face\" is not a face number"},
      {"Missing", R"({"file": "nowhere/none.ttf"})", "is not readable"},
      {"NotAFont", R"({"file": "NotJson.font"})", "is not readable"},
  };
  for (const Bad& b : bad) dir.Write(std::string("Fonts/") + b.name + ".font", b.text);
  ResourceStore::Current().SetContentRoot(dir.Path());
  for (const char* good : {"Fonts/System", "Fonts/Face"}) {
    auto font = Resources::Load<Font>(good);
    EXPECT_NE(font, nullptr) << good << "\n" << LogText();
  }
  for (const Bad& b : bad) {
    // Load takes the name without its extension, but the log is searched with it: Fonts/NoFile,
    // then Fonts/NoFile.font.
    std::string path = std::string("Fonts/") + b.name;
    EXPECT_EQ(Resources::Load<Font>(path), nullptr) << path;
    EXPECT_EQ(log.Count(path + ".font"), 1) << path << "\n" << LogText();
    EXPECT_TRUE(log.Contains(b.why)) << b.why;
  }
}

TEST_F(FontAssetTest, TheShippedKitFontsLoad) {
  ResourceStore::Current().SetContentRoot(std::string(PUZZLE_SOURCE_DIR) + "/content/resources");
  for (const char* path : {"Fonts/KitBold", "Fonts/KitSerif"}) EXPECT_NE(Resources::Load<Font>(path), nullptr) << path;
}

}  // namespace
