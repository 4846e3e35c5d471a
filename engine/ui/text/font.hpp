#pragma once
// A TrueType or OpenType font: its glyphs (rasterised through FreeType) and its shaping tables (read
// through HarfBuzz), made from a file's bytes. An asset, shared by the labels and the text engine's
// font chain that use it; main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.hpp"

struct hb_font_t;

namespace engine {

// A rasterised glyph: 8-bit coverage rows from the top, and where its top-left corner lies from the
// pen position on the baseline (x right, y up).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

class Font final : public Asset {
 public:
  // Face `faceIndex` of a collection (.ttc) or the only face of a single font. nullptr with `error`
  // when the bytes are no font FreeType can read.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string* error, int faceIndex = 0);
  static std::shared_ptr<Font> LoadFile(const std::filesystem::path& path, std::string* error, int faceIndex = 0);

  Font();
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& FamilyName() const;
  // Unique per font object for the process (the glyph atlas keys by it).
  std::uint32_t Id() const;
  // The glyph of a character; 0, the missing-glyph box, when the font has none.
  std::uint32_t GlyphIndex(char32_t character) const;
  bool HasGlyph(char32_t character) const { return GlyphIndex(character) != 0; }

  // Vertical metrics at a size in pixels per em: the ascender above and the descender below the
  // baseline (both positive), and their sum, the line height.
  struct Metrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
  };
  Metrics MetricsAt(int pixelSize) const;

  // The shaping font at a size (scale: 64 units per pixel), made on first use and kept.
  hb_font_t* ShapingFont(int pixelSize);
  // Renders a glyph at a size; false when FreeType cannot.
  bool RenderGlyph(std::uint32_t glyph, int pixelSize, GlyphBitmap& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
