/*
 * Turns UTF-8 text into positioned glyph quads through passes that share scratch vectors. Layout
 * builds the font chain and decodes the text into characters_; for each paragraph ShapeParagraph
 * then appends to glyphs_ and BreakLines appends glyph ranges to lines_, and a last pass aligns
 * the lines and asks the atlas for each glyph's place. Clusters index characters_ and glyph fonts
 * index chain_, so neither may change until the quads are out. Fonts are loaded on first need,
 * once per settings.
 */
#include "engine/ui/text/text_engine.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text/font.hpp"

namespace engine {

// Holds one HarfBuzz buffer for the engine's lifetime, reused by each run. Defining it here keeps
// HarfBuzz's types out of the header.
struct TextEngine::ShapingBuffer {
  hb_buffer_t* buffer = hb_buffer_create();
  ~ShapingBuffer() { hb_buffer_destroy(buffer); }
};

namespace {

// Decodes UTF-8; each byte of a malformed, overlong or truncated sequence becomes U+FFFD. Control
// characters other than the line feed and carriage return become spaces (fonts draw no tab).
void DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The smallest code point that needs 1, 2 or 3 continuation bytes, indexed by that count. A
  // lower result is an overlong form: C0 80 decodes to 0, which is below 0x80, and is refused.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < n;) {
    const unsigned c = s[i];
    if (c < 0x80) {
      out.push_back(c < 0x20 && c != '\n' && c != '\r' ? U' ' : static_cast<char32_t>(c));
      ++i;
      continue;
    }
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = 0;
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < n;
    if (ok) {
      // The mask keeps the lead's payload bits, and each continuation byte adds six more. E2 82 AC
      // gives 0x2, then 0x82, then 0x20AC.
      cp = c & (0x3Fu >> extra);
      for (int k = 1; k <= extra; ++k) {
        const unsigned cc = s[i + static_cast<std::size_t>(k)];
        if ((cc & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    if (!ok || cp < kMin[extra > 0 ? extra : 0] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skipping one byte rather than the expected length lets decoding pick up again at the next
      // byte, so a valid character right after a broken sequence is kept.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B); }

// Marks that attach to the character before them stay in its font.
bool IsJoining(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x200C;
}

// Han, kana, hangul and their punctuation and full-width forms: a line may break between any two.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line; opening punctuation never ends one.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '!': case '?':
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF01:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3009: case 0x300B: case 0x3015: case 0xFF3D:
    case 0xFF5D: case 0x201D: case 0x2019: case 0x30FC: case 0x3005:
      return true;
    default:
      return false;
  }
}
bool NoBreakAfter(char32_t c) {
  switch (c) {
    case '(': case '[': case '{': case 0xFF08: case 0x300C: case 0x300E: case 0x3010: case 0x3008:
    case 0x300A: case 0x3014: case 0xFF3B: case 0xFF5B: case 0x201C: case 0x2018:
      return true;
    default:
      return false;
  }
}

// Tells whether a line may start at character i; the order of the tests is their priority. A space
// never starts a line, so it stays with the line it ends. A break after a space outranks the
// punctuation rules, which in turn outrank the freedom to break around CJK characters. Otherwise
// only a hyphen or dash before i allows a break.
bool CanBreakBefore(const std::u32string& chars, int i, int parBegin) {
  if (i <= parBegin) return false;
  const char32_t prev = chars[static_cast<std::size_t>(i - 1)], cur = chars[static_cast<std::size_t>(i)];
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  if (IsCjk(cur) || IsCjk(prev)) return true;
  return prev == '-' || prev == 0x2010 || prev == 0x2013 || prev == 0x2014;
}

}  // namespace

TextEngine::TextEngine() : TextEngine(FontSettings{}) {}
TextEngine::TextEngine(FontSettings settings)
    : settings_(std::move(settings)), buffer_(std::make_unique<ShapingBuffer>()) {}
TextEngine::~TextEngine() = default;

TextEngine& TextEngine::Of(World& world) { return world.Service<TextEngine>(); }

// Nothing is loaded here: clearing the flag makes the next LoadFonts call read the new paths.
void TextEngine::SetSettings(FontSettings settings) {
  settings_ = std::move(settings);
  fontsLoaded_ = false;
  default_.reset();
  fallbacks_.clear();
}

// The flag is set before any file is tried, so a font that fails is neither retried nor logged
// again at each layout until SetSettings clears it. When the default font fails, the first
// fallback that loads moves into default_ and is not listed in fallbacks_ as well.
void TextEngine::LoadFonts() {
  if (fontsLoaded_) return;
  fontsLoaded_ = true;
  std::string error;
  default_ = Font::LoadFile(settings_.defaultFont, &error);
  if (!default_) Log::Error("Text: cannot load the default font " + settings_.defaultFont + ": " + error);
  for (const std::string& path : settings_.fallbackFonts) {
    auto font = Font::LoadFile(path, &error);
    if (!font) {
      Log::Error("Text: cannot load the fallback font " + path + ": " + error);
      continue;
    }
    if (!default_) {
      default_ = std::move(font);
      continue;
    }
    fallbacks_.push_back(std::move(font));
  }
  if (!default_) Log::Error("Text: no font could be loaded; text draws nothing");
}

const std::shared_ptr<Font>& TextEngine::DefaultFont() {
  LoadFonts();
  return default_;
}

const std::vector<std::shared_ptr<Font>>& TextEngine::FallbackFonts() {
  LoadFonts();
  return fallbacks_;
}

// The order is the priority FontFor searches in. Nulls and repeats are left out, so without a
// label font the default font comes first, and the first font's metrics set the line height of the
// whole layout. The pointers do not own: the caller's settings and this engine's members keep the
// fonts alive.
void TextEngine::BuildChain(const std::shared_ptr<Font>& primary) {
  LoadFonts();
  chain_.clear();
  auto add = [this](Font* f) {
    if (f && std::find(chain_.begin(), chain_.end(), f) == chain_.end()) chain_.push_back(f);
  };
  add(primary.get());
  add(default_.get());
  for (auto& f : fallbacks_) add(f.get());
}

// Spaces and joining marks take the current run's font, which keeps them from splitting a run. At
// a paragraph's start current is -1, so even these are looked up in the chain.
int TextEngine::FontFor(char32_t character, int current) const {
  if (current >= 0 && (IsSpace(character) || IsJoining(character))) return current;
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    if (chain_[i]->HasGlyph(character)) return static_cast<int>(i);
  }
  return 0;  // in no font: the first font's missing-glyph box
}

// Splits the characters [begin, end) into runs of one font and appends their glyphs to glyphs_; an
// empty range adds none. The chain must not be empty, since FontFor answers 0 when no font
// matches; Layout checks this first.
void TextEngine::ShapeParagraph(int begin, int end, int pixelSize) {
  hb_buffer_t* buf = buffer_->buffer;
  const auto* par = reinterpret_cast<const std::uint32_t*>(characters_.data() + begin);
  const int length = end - begin;
  int runStart = begin;
  int runFont = -1;
  auto shapeRun = [&](int runEnd) {
    if (runEnd <= runStart) return;
    Font& font = *chain_[static_cast<std::size_t>(runFont)];
    hb_buffer_clear_contents(buf);
    // The whole paragraph is passed with the run as a window in it, so HarfBuzz sees the
    // neighbouring characters as context and counts clusters from the paragraph's start. Adding
    // begin makes them indices into characters_: with begin 5, a run starting at 7 has offset 2,
    // and its first cluster 2 becomes 7 again.
    hb_buffer_add_utf32(buf, par, length, static_cast<unsigned>(runStart - begin),
                        runEnd - runStart);
    // Clearing the buffer also dropped its script and direction, so they are guessed again from
    // each run's characters.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font.ShapingFont(pixelSize), buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned g = 0; g < count; ++g) {
      glyphs_.push_back(ShapedGlyph{info[g].codepoint, runFont, begin + static_cast<int>(info[g].cluster),
                                    pos[g].x_advance / 64.0f, pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f});
    }
  };
  for (int i = begin; i < end; ++i) {
    int f = FontFor(characters_[static_cast<std::size_t>(i)], runFont);
    if (f != runFont) {
      if (runFont >= 0) shapeRun(i);
      runStart = i;
      runFont = f;
    }
  }
  if (runFont >= 0) shapeRun(end);
}

// Cuts one paragraph's glyphs into ranges appended to lines_. A break falls only where a cluster
// starts, so glyphs shaped from the same characters stay on one line. Without wrap no break is
// taken and the paragraph becomes a single line.
void TextEngine::BreakLines(std::size_t firstGlyph, std::size_t endGlyph, int parBegin, int parEnd, bool wrap,
                            float maxWidth) {
  auto isSpaceGlyph = [this](std::size_t g) { return IsSpace(characters_[static_cast<std::size_t>(glyphs_[g].cluster)]); };
  auto clusterStart = [this, firstGlyph](std::size_t g) {
    return g == firstGlyph || glyphs_[g].cluster != glyphs_[g - 1].cluster;
  };
  // Records the glyphs [a, b) as a line whose width leaves out trailing spaces: the trailing sum
  // grows over spaces and returns to 0 at a visible glyph. For "a b " with advances 8, 4, 8, 4 the
  // width is 24 - 4 = 20.
  auto emit = [&](std::size_t a, std::size_t b, int endCharacter) {
    float width = 0.0f, trailing = 0.0f;
    for (std::size_t g = a; g < b; ++g) {
      width += glyphs_[g].advance;
      trailing = isSpaceGlyph(g) ? trailing + glyphs_[g].advance : 0.0f;
    }
    int firstCharacter = a < endGlyph ? glyphs_[a].cluster : endCharacter;
    if (a == firstGlyph) firstCharacter = parBegin;
    lines_.push_back(LineRange{a, b, firstCharacter, endCharacter, width - trailing});
  };
  // A paragraph without glyphs still yields a line of width 0, so that blank lines take up height.
  if (firstGlyph == endGlyph) {
    lines_.push_back(LineRange{firstGlyph, endGlyph, parBegin, parEnd, 0.0f});
    return;
  }
  // Greedy: fill a line until a visible glyph would pass the width, then break at the last
  // opportunity on the line, or before that glyph when the line has none. Spaces hang at a line's end.
  const float limit = maxWidth + 0.01f;
  std::size_t lineStart = firstGlyph;
  std::size_t lastBreak = firstGlyph;  // == lineStart: no opportunity on this line yet
  float x = 0.0f;
  for (std::size_t g = firstGlyph; g < endGlyph; ++g) {
    const bool starts = clusterStart(g);
    if (starts && g > lineStart && CanBreakBefore(characters_, glyphs_[g].cluster, parBegin)) lastBreak = g;
    const float advance = glyphs_[g].advance;
    // With maxWidth 30 and advances of 10, "ab cd" reaches x = 30 after the space; c would make
    // 40, so the line ends at the opportunity before c and has width 20. The small tolerance in
    // the limit keeps rounding from pushing out a word that fits exactly.
    if (wrap && starts && g > lineStart && !isSpaceGlyph(g) && x + advance > limit) {
      std::size_t at = lastBreak > lineStart ? lastBreak : g;
      emit(lineStart, at, glyphs_[at].cluster);
      lineStart = at;
      lastBreak = at;
      x = 0.0f;
      // Glyphs between the break and g move to the new line, so their advances are its starting
      // width.
      for (std::size_t k = at; k < g; ++k) x += glyphs_[k].advance;
      if (g > lineStart && x + advance > limit) {  // the carried word alone is too wide: break inside it
        emit(lineStart, g, glyphs_[g].cluster);
        lineStart = lastBreak = g;
        x = 0.0f;
      }
    }
    x += advance;
  }
  emit(lineStart, endGlyph, parEnd);
}

// Resets all results before the early return, so a reused out never shows the previous text. The
// atlas generation is stored with the quads so that a caller can tell later whether their pages
// still exist.
void TextEngine::Layout(std::string_view text, const TextSettings& settings, TextLayout& out) {
  out.quads.clear();
  out.lines.clear();
  out.lineCount = out.totalLineCount = 0;
  out.preferredWidth = out.preferredHeight = out.lineHeight = 0.0f;
  out.bounds = Rect{};
  out.atlasGeneration = atlas_.Generation();
  const int pixelSize = std::min(settings.fontSize, 4095);
  BuildChain(settings.font);
  if (chain_.empty() || pixelSize < 1) return;

  DecodeUtf8(text, characters_);
  glyphs_.clear();
  lines_.clear();
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && settings.width > 0.0f;
  float widest = 0.0f;
  const int n = static_cast<int>(characters_.size());
  // Running while begin <= n lets a final line feed open an empty paragraph: for "a\n", n is 2 and
  // begin becomes 2, which gives a second, blank line. Testing n > 0 leaves empty text with no
  // lines at all.
  for (int begin = 0; n > 0 && begin <= n;) {
    int end = begin;
    while (end < n && characters_[static_cast<std::size_t>(end)] != '\n') ++end;
    // A carriage return before a line feed belongs to the break.
    int content = end > begin && end < n && characters_[static_cast<std::size_t>(end - 1)] == '\r' ? end - 1 : end;
    const std::size_t firstGlyph = glyphs_.size();
    ShapeParagraph(begin, content, pixelSize);
    // The paragraph's width unwrapped, without its trailing spaces: the preferred width.
    float width = 0.0f, trailing = 0.0f;
    for (std::size_t g = firstGlyph; g < glyphs_.size(); ++g) {
      width += glyphs_[g].advance;
      trailing = IsSpace(characters_[static_cast<std::size_t>(glyphs_[g].cluster)]) ? trailing + glyphs_[g].advance : 0.0f;
    }
    widest = std::max(widest, width - trailing);
    BreakLines(firstGlyph, glyphs_.size(), begin, content, wrap, settings.width);
    begin = end + 1;
  }

  const Font::Metrics metrics = chain_.front()->MetricsAt(pixelSize);
  const float spacing = std::max(0.0f, settings.lineSpacing);
  const float lineAdvance = metrics.lineHeight * spacing;
  // Spacing scales the step between lines, not the last line's height: 3 lines of height 20 at
  // spacing 1.5 take 2 * 30 + 20 = 80.
  auto blockHeight = [&](int lines) { return lines > 0 ? (lines - 1) * lineAdvance + metrics.lineHeight : 0.0f; };
  const int total = static_cast<int>(lines_.size());
  int shown = total;
  // Truncation drops whole lines from the end until the block fits, with half a pixel of
  // tolerance. The preferred sizes still cover all lines.
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    shown = 0;
    while (shown < total && blockHeight(shown + 1) <= settings.height + 0.5f) ++shown;
  }
  out.totalLineCount = total;
  out.lineCount = shown;
  out.preferredWidth = widest;
  out.preferredHeight = blockHeight(total);
  out.lineHeight = metrics.lineHeight;

  // The anchor is read as a 3 by 3 grid, the column from the remainder and the row from the
  // quotient, so this relies on the order of TextAnchor's values. Value 5 gives hFactor 1 and
  // vFactor 0.5: right-aligned, in the middle row.
  const int anchor = static_cast<int>(settings.alignment);
  const float hFactor = (anchor % 3) * 0.5f;
  const float vFactor = (anchor / 3) * 0.5f;
  // Negative when overflowing text is taller than the rectangle: height 50, a block of 80 and
  // factor 0.5 give -15, so the text sticks out equally above and below.
  const float top = std::round((settings.height - blockHeight(shown)) * vFactor);
  float minX = 0.0f, maxX = 0.0f;
  for (int i = 0; i < shown; ++i) {
    const LineRange& line = lines_[static_cast<std::size_t>(i)];
    const float lineX = std::round((settings.width - line.width) * hFactor);
    const float lineTop = top + i * lineAdvance;
    const float baseline = std::round(lineTop + metrics.ascender);
    out.lines.push_back(TextLine{line.firstCharacter, line.endCharacter - line.firstCharacter, lineX, lineTop, line.width});
    if (i == 0 || lineX < minX) minX = lineX;
    if (i == 0 || lineX + line.width > maxX) maxX = lineX + line.width;
    float pen = 0.0f;
    for (std::size_t g = line.firstGlyph; g < line.endGlyph; ++g) {
      const ShapedGlyph& s = glyphs_[g];
      // Only lines that are shown get here, so truncated text adds no glyphs to the atlas.
      const GlyphAtlas::Entry& e = atlas_.Get(*chain_[static_cast<std::size_t>(s.font)], s.glyph, pixelSize);
      if (e.page >= 0) {
        GlyphQuad q;
        q.page = e.page;
        q.sourceX = e.x;
        q.sourceY = e.y;
        q.width = e.width;
        q.height = e.height;
        // The pen keeps its fraction and only the placed position is rounded, so errors do not add
        // up: advances of 7.4 put glyphs at 0, 7 and 15.
        q.x = lineX + std::round(pen + s.offsetX) + static_cast<float>(e.left);
        // The shaping offset and the bitmap's top both point up while layout y grows downwards,
        // hence the subtractions.
        q.y = baseline - std::round(s.offsetY) - static_cast<float>(e.top);
        q.line = i;
        out.quads.push_back(q);
      }
      // Advances even when the glyph has no page, or spaces would collapse.
      pen += s.advance;
    }
  }
  if (shown > 0) out.bounds = Rect{minX, top, maxX - minX, blockHeight(shown)};
}

// Runs a full layout, so it overwrites the scratch vectors and may add glyphs to the atlas. Text
// with line feeds gives the width of its widest paragraph.
float TextEngine::MeasureWidth(std::string_view text, const std::shared_ptr<Font>& font, int fontSize) {
  TextSettings settings;
  settings.font = font;
  settings.fontSize = fontSize;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout;
  Layout(text, settings, layout);
  return layout.preferredWidth;
}

}  // namespace engine
