// The text engine on its own: font fallback, shaping, line breaking, alignment, truncation, the glyph
// atlas and bad fonts, checked on the laid-out lines and glyph quads; and one picture of wrapped and
// aligned text in three scripts against a committed reference.
//
// Picture tolerance: every channel within 2 of the reference. Glyphs come from the Debian fonts
// (DejaVu Sans, WenQuanYi Micro Hei) through FreeType and are composited by integer arithmetic; the
// margin only absorbs float rounding between compilers. PUZZLE_UPDATE_REFERENCE=1 rewrites it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/framebuffer.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/glyph_atlas.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/text/text_painter.hpp"
#include "tests/engine/support/temp_dir.hpp"
#include "tests/support/reference_image.hpp"

namespace {

using engine::HorizontalWrapMode;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;
using engine::VerticalWrapMode;

const std::string kReference = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine/fixtures/ui_text_reference.png";

// The characters of a shown line, back as UTF-8 (the tests' texts are ASCII or CJK).
std::string LineText(const std::u32string& chars, const engine::TextLine& line) {
  std::string out;
  for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
    char32_t c = chars[static_cast<std::size_t>(i)];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u32string Utf32(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += c;
      i += 1;
    } else {  // three-byte forms only
      out += static_cast<char32_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

struct TextEngineTest : ::testing::Test {
  engine::TextEngine text;
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();

  void SetUp() override {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
  }
  void TearDown() override {
    engine::Log::RemoveSink(log);
    engine::Log::SetConsoleOutput(true);
  }

  TextLayout Lay(const std::string& s, TextSettings settings) {
    TextLayout out;
    text.Layout(s, settings, out);
    return out;
  }
  std::vector<std::string> Lines(const std::string& s, const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(LineText(Utf32(s), line));
    return out;
  }
  float Width(const std::string& s, int size = 20) { return text.MeasureWidth(s, nullptr, size); }
};

TEST_F(TextEngineTest, LinesBreakAtSpacesAfterCjkCharactersAndInsideTooLongWords) {
  struct Case {
    const char* name;
    std::string text;
    std::string fitting;  // the widest text that must fit on one line: sets the width
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"words", "aa bb cc dd", "aa bb", {"aa bb ", "cc dd"}},
      {"spaces hang at the end", "one    two", "one", {"one    ", "two"}},
      {"line feeds always break", "a\nb\r\nc", "a b c d e", {"a", "b", "c"}},
      {"an empty paragraph is a line", "a\n\nb", "a b c", {"a", "", "b"}},
      {"a word too long breaks inside", "abcdefghij", "abcd", {"abcd", "efgh", "ij"}},
      {"cyrillic words", "один два три", "один два", {"один два ", "три"}},
      {"between cjk characters", "你好世界你好世界", "你好世", {"你好世", "界你好", "世界"}},
      {"closing punctuation stays with its character", "你好。世界", "你好", {"你", "好。", "世界"}},
      {"latin after cjk", "你好abc", "你好", {"你好", "abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s;
    s.fontSize = 20;
    s.width = Width(c.fitting) + 0.5f;
    s.height = 1000;
    TextLayout layout = Lay(c.text, s);
    // Cyrillic lines hold two-byte characters: compare by character counts there.
    if (std::string(c.name) == "cyrillic words") {
      ASSERT_EQ(layout.lines.size(), 2u);
      EXPECT_EQ(layout.lines[0].characterCount, 9);
      EXPECT_EQ(layout.lines[1].characterCount, 3);
    } else {
      EXPECT_EQ(Lines(c.text, layout), c.lines);
    }
    for (const auto& line : layout.lines) EXPECT_LE(line.width, s.width);
    // Without wrapping only line feeds break.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    int feeds = 1;
    for (char ch : c.text) feeds += ch == '\n';
    EXPECT_EQ(Lay(c.text, s).lineCount, feeds);
  }
}

TEST_F(TextEngineTest, NineAlignmentsPlaceTheBlockAndEachLine) {
  const std::string s = "short\na much longer line";
  TextSettings settings;
  settings.fontSize = 20;
  settings.width = 400;
  settings.height = 200;
  for (int a = 0; a < 9; ++a) {
    SCOPED_TRACE(a);
    settings.alignment = static_cast<TextAnchor>(a);
    TextLayout layout = Lay(s, settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    const float h = a % 3 * 0.5f, v = a / 3 * 0.5f;
    for (const auto& line : layout.lines) {
      // left edge, centre or right edge of each line on the rectangle's.
      EXPECT_NEAR(line.x + line.width * h, settings.width * h, 0.51f);
    }
    EXPECT_NEAR(layout.bounds.y + layout.bounds.height * v, settings.height * v, 0.51f);
    // Every glyph lies within its line's box, give or take the glyphs' own bearings.
    for (const auto& q : layout.quads) {
      const auto& line = layout.lines[static_cast<std::size_t>(q.line)];
      EXPECT_GE(q.x, line.x - 2);
      EXPECT_LE(q.x + q.width, line.x + line.width + 2);
      EXPECT_GE(q.y, line.top - 1);
      EXPECT_LE(q.y + q.height, line.top + layout.lineHeight + 1);
    }
  }
}

TEST_F(TextEngineTest, TruncationDropsLinesThatDoNotFitWhollyAndOverflowKeepsThem) {
  const std::string s = "a\nb\nc";
  TextSettings settings;
  settings.fontSize = 20;
  settings.width = 100;
  const float lineHeight = Lay("a", settings).lineHeight;
  ASSERT_GT(lineHeight, 20.0f);
  struct Case {
    const char* name;
    float height;
    VerticalWrapMode mode;
    TextAnchor alignment;
    int shown;
    float firstTop;  // the first shown line's top
  };
  const Case cases[] = {
      {"all fit", 3 * lineHeight, VerticalWrapMode::Truncate, TextAnchor::UpperLeft, 3, 0.0f},
      {"two fit", 3 * lineHeight - 2, VerticalWrapMode::Truncate, TextAnchor::UpperLeft, 2, 0.0f},
      {"truncated block is aligned as it shows", 2.5f * lineHeight, VerticalWrapMode::Truncate, TextAnchor::LowerLeft, 2,
       std::round(0.5f * lineHeight)},
      {"not even one", lineHeight - 2, VerticalWrapMode::Truncate, TextAnchor::UpperLeft, 0, 0.0f},
      {"overflow keeps all, upward from the bottom", lineHeight, VerticalWrapMode::Overflow, TextAnchor::LowerLeft, 3,
       -2 * lineHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.height = c.height;
    settings.verticalOverflow = c.mode;
    settings.alignment = c.alignment;
    TextLayout layout = Lay(s, settings);
    EXPECT_EQ(layout.lineCount, c.shown);
    EXPECT_EQ(layout.totalLineCount, 3);
    EXPECT_NEAR(layout.preferredHeight, 3 * lineHeight, 0.01f);
    for (const auto& q : layout.quads) EXPECT_LT(q.line, c.shown);
    if (c.shown > 0) EXPECT_NEAR(layout.lines[0].top, c.firstTop, 1.0f);
  }
}

TEST_F(TextEngineTest, PreferredSizeIsTheUnwrappedWidthAndTheWrappedHeight) {
  TextSettings s;
  s.fontSize = 20;
  s.width = Width("one two") + 1;
  s.height = 1000;
  TextLayout layout = Lay("one two three", s);
  EXPECT_NEAR(layout.preferredWidth, Width("one two three"), 0.01f);
  EXPECT_NEAR(layout.preferredHeight, 2 * layout.lineHeight, 0.01f);  // line spacing 1
  s.lineSpacing = 2;
  EXPECT_NEAR(Lay("one two three", s).preferredHeight, 3 * layout.lineHeight, 0.01f);
  // A negative spacing is taken as 0: every line on the first.
  s.lineSpacing = -1;
  TextLayout stacked = Lay("one two three", s);
  ASSERT_EQ(stacked.lines.size(), 2u);
  EXPECT_EQ(stacked.lines[1].top, stacked.lines[0].top);
  // A glyph larger than an atlas page is left out, with one line.
  s.fontSize = 900;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_TRUE(Lay("W", s).quads.empty());
  EXPECT_TRUE(Lay("W", s).quads.empty());
  EXPECT_EQ(log->Count("does not fit an atlas page"), 1);
  // Empty text and sizes below 1 lay nothing out.
  EXPECT_EQ(Lay("", s).preferredHeight, 0.0f);
  s.fontSize = -4;
  EXPECT_TRUE(Lay("abc", s).quads.empty());
}

TEST_F(TextEngineTest, EachCharacterComesFromTheFirstFontThatHasItElseTheMissingGlyphBox) {
  auto& latin = text.DefaultFont();
  ASSERT_TRUE(latin);
  ASSERT_EQ(text.FallbackFonts().size(), 1u);
  auto& cjk = text.FallbackFonts()[0];
  const char32_t han = U'界', tibetan = U'\u0F00';  // the latter is in neither font
  ASSERT_FALSE(latin->HasGlyph(han));
  ASSERT_TRUE(cjk->HasGlyph(han));
  ASSERT_FALSE(latin->HasGlyph(tibetan));
  ASSERT_FALSE(cjk->HasGlyph(tibetan));

  auto quadSize = [&](const std::string& s) {
    TextSettings settings;
    settings.fontSize = 32;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout = Lay(s, settings);
    EXPECT_EQ(layout.quads.size(), 1u) << s;
    return layout.quads.empty() ? std::pair(0, 0) : std::pair(layout.quads[0].width, layout.quads[0].height);
  };
  auto glyphSize = [](engine::Font& font, std::uint32_t glyph) {
    engine::GlyphBitmap b;
    EXPECT_TRUE(font.RenderGlyph(glyph, 32, b));
    return std::pair(b.width, b.height);
  };
  EXPECT_EQ(quadSize("界"), glyphSize(*cjk, cjk->GlyphIndex(han)));
  EXPECT_EQ(quadSize("\u0F00"), glyphSize(*latin, 0));
  // The box is the label's own font's: with the CJK font first, its box.
  TextSettings settings;
  settings.font = cjk;
  settings.fontSize = 32;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout = Lay("\u0F00", settings);
  ASSERT_EQ(layout.quads.size(), 1u);
  EXPECT_EQ(std::pair(layout.quads[0].width, layout.quads[0].height), glyphSize(*cjk, 0));
  EXPECT_NE(glyphSize(*cjk, 0), glyphSize(*latin, 0));
}

TEST_F(TextEngineTest, BrokenOrMissingDefaultFontLogsOneErrorAndTheNextFontServes) {
  enginetest::TempDir dir;
  dir.Write("broken.ttf", "this is not a font at all, just some bytes");
  for (const std::string& path : {dir / "broken.ttf", dir / "missing.ttf"}) {
    SCOPED_TRACE(path);
    log->Clear();
    engine::TextEngine engine(engine::FontSettings{path, {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}});
    TextSettings s;
    s.fontSize = 20;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout;
    engine.Layout("Abc", s, layout);
    engine.Layout("Abc", s, layout);
    EXPECT_EQ(layout.quads.size(), 3u);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 1);
    EXPECT_EQ(log->Count(path), 1);
  }
  // No font at all: nothing is drawn, and one more line says so.
  log->Clear();
  engine::TextEngine none(engine::FontSettings{dir / "missing.ttf", {}});
  TextLayout layout;
  none.Layout("Abc", TextSettings{}, layout);
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 2);
  // Bytes that are no font are refused by the font itself.
  std::string error;
  EXPECT_FALSE(engine::Font::FromBytes({1, 2, 3, 4}, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(TextEngineTest, FontSettingsFileGivesPathsAndKeepsTheDefaultsForWhatItCannotRead) {
  enginetest::TempDir dir;
  const engine::FontSettings defaults;
  struct Case {
    const char* name;
    const char* json;  // nullptr: no file
    std::string defaultFont;
    std::vector<std::string> fallbacks;
    int errors;
  };
  const Case cases[] = {
      {"no file", nullptr, defaults.defaultFont, defaults.fallbackFonts, 0},
      {"both, one relative", R"({"defaultFont": "/a/b.ttf", "fallbackFonts": ["fonts/c.ttc"]})", "/a/b.ttf",
       {dir / "fonts/c.ttc"}, 0},
      {"no fallbacks", R"({"fallbackFonts": []})", defaults.defaultFont, {}, 0},
      {"not JSON", "{ nope", defaults.defaultFont, defaults.fallbackFonts, 1},
      {"wrong kinds", R"({"defaultFont": 3, "fallbackFonts": ["x.ttf", 4]})", defaults.defaultFont,
       defaults.fallbackFonts, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    std::filesystem::remove(dir / "fonts.json");
    if (c.json) dir.Write("fonts.json", c.json);
    const engine::FontSettings s = engine::FontSettings::LoadFile(dir / "fonts.json");
    EXPECT_EQ(s.defaultFont, c.defaultFont);
    EXPECT_EQ(s.fallbackFonts, c.fallbacks);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), c.errors);
    if (c.errors > 0) EXPECT_EQ(log->Count(dir / "fonts.json"), c.errors);
  }
}

TEST_F(TextEngineTest, AtlasRendersEachGlyphOnceAndPacksPagesWithoutOverlap) {
  TextSettings s;
  s.fontSize = 48;
  s.width = 2000;
  s.height = 100000;
  // Many distinct CJK glyphs: more than one page.
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {
    many += static_cast<char>(0xE0 | (c >> 12));
    many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (c & 0x3F));
  }
  TextLayout first = Lay(many, s);
  const int glyphs = text.Atlas().GlyphCount();
  ASSERT_GT(text.Atlas().PageCount(), 1);
  TextLayout again = Lay(many, s);
  EXPECT_EQ(text.Atlas().GlyphCount(), glyphs);
  ASSERT_EQ(again.quads.size(), first.quads.size());
  struct Box {
    int page, x, y, w, h;
  };
  std::vector<Box> boxes;
  for (const auto& q : first.quads) {
    ASSERT_LE(q.sourceX + q.width, engine::GlyphAtlas::kPageSize);
    ASSERT_LE(q.sourceY + q.height, engine::GlyphAtlas::kPageSize);
    boxes.push_back({q.page, q.sourceX, q.sourceY, q.width, q.height});
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (a.page != b.page || (a.x == b.x && a.y == b.y)) continue;  // the same glyph twice
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      ASSERT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // A cleared atlas makes older layouts draw nothing rather than wrong glyphs.
  text.Atlas().Clear();
  engine::Framebuffer fb(64, 64);
  fb.Clear(engine::Color::Black());
  engine::TextPainter::Draw(fb, text.Atlas(), first, engine::Affine2D::Identity(), engine::Color::White(),
                            engine::PixelClip::Whole(64, 64));
  EXPECT_EQ(fb.GetPixel(10, 10), engine::Color::Black());
}

// Wrapped and aligned text in Latin, Cyrillic and CJK, one with an outline, drawn on white.
TEST_F(TextEngineTest, ThreeScriptsWrappedAndAlignedMatchTheReferencePicture) {
  engine::Framebuffer fb(320, 300);
  fb.Clear(engine::Color::White());
  struct Block {
    std::string text;
    TextAnchor alignment;
    float top;
    engine::Color color;
    bool outline;
  };
  const Block blocks[] = {
      {"The quick brown fox jumps over the lazy dog.", TextAnchor::UpperLeft, 0, {0.1f, 0.1f, 0.1f, 1}, false},
      {"Съешь же ещё этих мягких французских булок.", TextAnchor::MiddleCenter, 100, {0.1f, 0.2f, 0.7f, 1}, false},
      {"敏捷的棕色狐狸跳过了懒狗。素早い茶色の狐。", TextAnchor::LowerRight, 200, {1, 1, 1, 1}, true},
  };
  for (const Block& b : blocks) {
    TextSettings s;
    s.fontSize = 18;
    s.width = 300;
    s.height = 96;
    s.alignment = b.alignment;
    TextLayout layout = Lay(b.text, s);
    EXPECT_GE(layout.lineCount, 2) << b.text;
    const auto at = engine::Affine2D::Translation(10, b.top + 2);
    const auto clip = engine::PixelClip::Whole(fb.Width(), fb.Height());
    if (b.outline) {
      engine::TextPainter::DrawOutlined(fb, text.Atlas(), layout, at, b.color, engine::Color(0.8f, 0.2f, 0.1f, 1),
                                        {1.5f, 1.5f}, clip);
    } else {
      engine::TextPainter::Draw(fb, text.Atlas(), layout, at, b.color, clip);
    }
  }
  testsupport::ExpectMatchesReference(fb.ToImage(), kReference, 2);
}

}  // namespace
