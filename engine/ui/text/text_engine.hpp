#pragma once
// Lays text out: UTF-8 in, positioned glyph quads out. It picks for every character the first font of
// the chain (the label's font, the default font, the fallback fonts) that has it, shapes each run of
// one font with HarfBuzz, breaks lines at spaces, after CJK characters and at line feeds (inside a
// word only when the word alone is wider than the line), aligns the lines and caches the glyphs in
// its atlas. A character that no font has draws the first font's missing-glyph box. One per world (a
// world service), main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text/font_settings.hpp"
#include "engine/ui/text/glyph_atlas.hpp"
#include "engine/ui/text/text_types.hpp"

namespace engine {

class World;
class Font;

class TextEngine {
 public:
  TextEngine();
  explicit TextEngine(FontSettings settings);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // The world's text engine, made on first use.
  static TextEngine& Of(World& world);

  const FontSettings& Settings() const { return settings_; }
  // Takes effect at the next layout: the fonts are loaded again from the new paths.
  void SetSettings(FontSettings settings);

  // The default font, loaded on first use. A file that cannot be loaded is logged once (one error
  // line naming it) and the first fallback font that loads takes its place; nullptr when none does.
  const std::shared_ptr<Font>& DefaultFont();
  const std::vector<std::shared_ptr<Font>>& FallbackFonts();

  // Lays `text` out by `settings` into `out` (its vectors are reused).
  void Layout(std::string_view text, const TextSettings& settings, TextLayout& out);
  // The width of one line of `text` without wrapping (a caret's offset after a prefix, say).
  float MeasureWidth(std::string_view text, const std::shared_ptr<Font>& font, int fontSize);

  GlyphAtlas& Atlas() { return atlas_; }

 private:
  struct ShapedGlyph {
    std::uint32_t glyph;
    int font;     // index into chain_
    int cluster;  // index of its first character in characters_
    float advance, offsetX, offsetY;  // pixels
  };
  struct LineRange {
    std::size_t firstGlyph, endGlyph;
    int firstCharacter, endCharacter;
    float width;
  };

  void LoadFonts();
  void BuildChain(const std::shared_ptr<Font>& primary);
  int FontFor(char32_t character, int current) const;
  void ShapeParagraph(int begin, int end, int pixelSize);
  void BreakLines(std::size_t firstGlyph, std::size_t endGlyph, int parBegin, int parEnd, bool wrap, float maxWidth);

  FontSettings settings_;
  bool fontsLoaded_ = false;
  std::shared_ptr<Font> default_;
  std::vector<std::shared_ptr<Font>> fallbacks_;
  GlyphAtlas atlas_;

  // Scratch of one layout, kept to spare allocations.
  std::vector<Font*> chain_;
  std::u32string characters_;
  std::vector<ShapedGlyph> glyphs_;
  std::vector<LineRange> lines_;
  struct ShapingBuffer;
  std::unique_ptr<ShapingBuffer> buffer_;
};

}  // namespace engine
