/*
 * Rasterises a glyph the first time it is asked for at a font and size, and packs it into page
 * images shared by many glyphs. Get looks up or renders, Place finds the room, and Page uploads a
 * changed image when its texture is requested. Glyphs for a draw should therefore be fetched
 * before their page, or the texture lacks the new ones.
 */
#include "engine/ui/text/glyph_atlas.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/text/font.hpp"

namespace engine {

namespace {
// One texel of clear space around each glyph keeps bilinear sampling from bleeding neighbours in.
constexpr int kPadding = 1;

// The glyph fills the low 32 bits, the size the next 12 and the font id the bits from 44 up, so
// sizes up to 4095 stay distinct.
std::uint64_t Key(const Font& font, std::uint32_t glyph, int pixelSize) {
  return (static_cast<std::uint64_t>(font.Id()) << 44) ^ (static_cast<std::uint64_t>(pixelSize & 0xFFF) << 32) ^ glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Entry& GlyphAtlas::Get(Font& font, std::uint32_t glyph, int pixelSize) {
  const std::uint64_t key = Key(font, glyph, pixelSize);
  auto it = entries_.find(key);
  if (it != entries_.end()) return it->second;
  Entry entry;
  GlyphBitmap bitmap;
  // A glyph that fails to render or has no pixels skips this block but is still stored below, so
  // it is not rendered again on each request.
  if (font.RenderGlyph(glyph, pixelSize, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    if (Place(bitmap.width, bitmap.height, entry.page, entry.x, entry.y)) {
      PageData& p = pages_[static_cast<std::size_t>(entry.page)];
      for (int row = 0; row < bitmap.height; ++row) {
        for (int col = 0; col < bitmap.width; ++col) {
          std::uint8_t* texel = p.image.At(entry.x + col, entry.y + row);
          // White with the coverage in alpha, so multiplying by a colour tints the glyph and keeps
          // its soft edges.
          texel[0] = texel[1] = texel[2] = 255;
          texel[3] = bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
        }
      }
      // Only marked here, so many new glyphs share one upload in Page.
      p.dirty = true;
    } else {
      // Page -1 marks a glyph that has no place in the atlas; the entry is kept, and the error is
      // logged once per atlas.
      entry.page = -1;
      if (!reportedTooLarge_) {
        reportedTooLarge_ = true;
        Log::Error("Text: a glyph of " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height) + " pixels (size " +
                   std::to_string(pixelSize) + ") does not fit an atlas page of " + std::to_string(kPageSize) +
                   "; glyphs this large are not drawn");
      }
    }
  }
  return entries_.emplace(key, entry).first->second;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
  // The padding is added right and below; the page's own margin covers left and top. A 10 x 12
  // glyph takes 11 x 13, so after one at x = 1 the next starts at 12.
  const int w = width + kPadding, h = height + kPadding;
  if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
  // Shelf packing: glyphs fill a row left to right; a glyph that does not fit opens a new row below,
  // and a page without room for the row opens a new page. Only the last page takes new glyphs.
  if (!pages_.empty()) {
    PageData& p = pages_.back();
    if (p.cursorX + w > kPageSize - kPadding) {
      p.shelfY += p.shelfHeight;
      p.shelfHeight = 0;
      p.cursorX = kPadding;
    }
    if (p.shelfY + h <= kPageSize - kPadding) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.cursorX;
      y = p.shelfY;
      p.cursorX += w;
      // The row grows to its tallest glyph, and the next row starts below that.
      p.shelfHeight = std::max(p.shelfHeight, h);
      return true;
    }
  }
  PageData fresh;
  fresh.image = RgbaImage(kPageSize, kPageSize);
  fresh.texture = std::make_shared<Texture>();
  fresh.shelfY = kPadding;
  fresh.cursorX = kPadding + w;
  fresh.shelfHeight = h;
  pages_.push_back(std::move(fresh));
  page = static_cast<int>(pages_.size()) - 1;
  x = kPadding;
  y = kPadding;
  return true;
}

const Texture& GlyphAtlas::Page(int page) {
  // The checked access throws for a page number outside the list, -1 included.
  PageData& p = pages_.at(static_cast<std::size_t>(page));
  if (p.dirty) {
    p.texture->SetImage(p.image);
    p.dirty = false;
  }
  return *p.texture;
}

void GlyphAtlas::Clear() {
  // Entries hold page numbers, so they must go together with the pages. The new generation number
  // lets holders of earlier entries notice that theirs are stale.
  entries_.clear();
  pages_.clear();
  ++generation_;
}

}  // namespace engine
