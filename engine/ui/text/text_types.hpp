#pragma once
// The value types of text layout: the wrap modes, the settings a layout is made with (alignment by
// the nine anchors) and the positioned glyph quads it produces. Shared by the text engine, the label and the
// immediate-mode layer.

#include <memory>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/ui/text_anchor.hpp"

namespace engine {

class Font;

// Wrap: lines break to fit the width. Overflow: a line breaks only at a line feed and may run past.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
// Truncate: lines that do not fit wholly below the top of the rectangle are dropped. Overflow: all
// lines are kept, laid out by the alignment even past the rectangle.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

template <>
struct EnumTraits<HorizontalWrapMode> {
  static EnumNames Names() { return {{0, "Wrap"}, {1, "Overflow"}}; }
};
template <>
struct EnumTraits<VerticalWrapMode> {
  static EnumNames Names() { return {{0, "Truncate"}, {1, "Overflow"}}; }
};

struct TextSettings {
  // nullptr: the engine's default font. Characters it lacks come from the fallback fonts.
  std::shared_ptr<Font> font;
  int fontSize = 14;         // pixels per em; below 1 nothing is laid out
  float lineSpacing = 1.0f;  // multiple of the font's line height between baselines; below 0 taken as 0
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // The rectangle's size in pixels. A width of 0 or less never wraps.
  float width = 0.0f;
  float height = 0.0f;
};

// One glyph's picture: a rectangle of an atlas page drawn unscaled at (x, y), the top-left corner in
// layout space (pixels, origin at the rectangle's top-left corner, y down).
struct GlyphQuad {
  int page = 0;
  int sourceX = 0, sourceY = 0, width = 0, height = 0;  // texels of the page
  float x = 0.0f, y = 0.0f;
  int line = 0;
};

// One shown line: its characters (indexes into the text's characters, not bytes) and its advance box.
struct TextLine {
  int firstCharacter = 0;
  int characterCount = 0;
  float x = 0.0f, top = 0.0f, width = 0.0f;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  int lineCount = 0;       // lines shown (after truncation)
  int totalLineCount = 0;  // lines before truncation
  // The widest line when nothing wraps, and the height of all lines at the given width.
  float preferredWidth = 0.0f;
  float preferredHeight = 0.0f;
  float lineHeight = 0.0f;  // one line's height in pixels (ascender to descender)
  // Where the shown lines' advance boxes lie in layout space.
  Rect bounds;
  // The atlas generation the quads refer to; a cleared atlas makes older layouts stale.
  unsigned atlasGeneration = 0;
};

}  // namespace engine
