#pragma once
// The cache of rasterised glyphs: each glyph of a font at a size is rendered once and packed into
// shelves of 512 x 512 pages, white with the glyph's coverage as alpha, so that a label's colour
// tints it. Pages are textures the compositor samples. Owned by the text engine; main thread.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/rgba_image.hpp"

namespace engine {

class Font;
class Texture;

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 512;

  struct Entry {
    int page = -1;  // -1: the glyph draws nothing (a space, or too large for a page: logged once)
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;  // the bitmap's corner from the pen position, y up
  };

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph's place, rendered and packed on first use.
  const Entry& Get(Font& font, std::uint32_t glyph, int pixelSize);
  // The page's texture, with every glyph packed so far.
  const Texture& Page(int page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int GlyphCount() const { return static_cast<int>(entries_.size()); }
  // Forgets every glyph and page; layouts made before refer to nothing (their generation is older).
  void Clear();
  unsigned Generation() const { return generation_; }

 private:
  struct PageData {
    RgbaImage image;
    std::shared_ptr<Texture> texture;
    bool dirty = false;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
  };
  bool Place(int width, int height, int& page, int& x, int& y);

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::vector<PageData> pages_;
  unsigned generation_ = 1;
  bool reportedTooLarge_ = false;  // logged once
};

}  // namespace engine
