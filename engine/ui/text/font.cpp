/*
 * Opens one block of font bytes in two libraries: FreeType maps characters to glyphs, gives
 * metrics and rasterises, while HarfBuzz supplies the fonts used for shaping. FromBytes sets both
 * up, and LoadFile only reads the file and passes it on. Glyph lookups and shaping fonts are then
 * cached on first use. The FreeType face holds one pixel size at a time, which RenderGlyph
 * switches when needed.
 */
#include "engine/ui/text/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <atomic>
#include <fstream>
#include <map>

namespace engine {

struct Font::Impl {
  std::vector<std::uint8_t> bytes;  // FreeType and HarfBuzz read the font from here in place
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_face_t* shapingFace = nullptr;
  std::map<int, hb_font_t*> shapingFonts;  // by pixel size
  // The size last set on the FreeType face, -1 before the first render; it must change together
  // with the face's size.
  int currentPixelSize = -1;
  std::string familyName;
  std::uint32_t id = 0;
  // The glyphs of the Basic Multilingual Plane as looked up so far (kUnknown: not yet): fallback picks
  // ask every font of the chain about every character.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  std::vector<std::uint32_t> bmpGlyphs;

  // Releases users before what they use: shaping fonts, then their face, then the FreeType face,
  // then its library. The body runs before the members are destroyed, so the bytes are still there
  // throughout. The null checks let a font whose loading stopped halfway be cleaned up too.
  ~Impl() {
    for (auto& [size, font] : shapingFonts) hb_font_destroy(font);
    if (shapingFace) hb_face_destroy(shapingFace);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
std::atomic<std::uint32_t> nextFontId{1};
}

Font::Font() : impl_(std::make_unique<Impl>()) { impl_->id = nextFontId++; }
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string* error, int faceIndex) {
  auto font = std::make_shared<Font>();
  Impl& f = *font->impl_;
  // Moved in before either library sees it: both keep pointers into this buffer, so it must not be
  // resized or replaced afterwards.
  f.bytes = std::move(bytes);
  // Returning nullptr drops the half-made font, and its Impl destructor frees whatever was opened
  // by then.
  auto fail = [&](std::string why) -> std::shared_ptr<Font> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (f.bytes.empty()) return fail("the file is empty");
  // One FreeType library per font: fonts are few, and no font then outlives a shared library.
  if (FT_Init_FreeType(&f.library) != 0) return fail("FreeType could not start");
  if (FT_Error e = FT_New_Memory_Face(f.library, f.bytes.data(), static_cast<FT_Long>(f.bytes.size()), faceIndex, &f.face);
      e != 0) {
    return fail("not a font FreeType can read (error " + std::to_string(e) + ")");
  }
  // MetricsAt divides by the units per em, so zero is refused here.
  if (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) return fail("not a scalable font");
  // The read-only mode makes no copy, and the null destroy callback leaves ownership with the byte
  // vector.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(f.bytes.data()), static_cast<unsigned>(f.bytes.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  f.shapingFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
  // The face holds its own reference to the blob; this gives up only the local one.
  hb_blob_destroy(blob);
  // HarfBuzz returns an empty face instead of null when it cannot use the bytes, so the glyph
  // count is what reveals a failure.
  if (hb_face_get_glyph_count(f.shapingFace) == 0) return fail("the font has no glyphs");
  f.familyName = f.face->family_name ? f.face->family_name : "";
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& path, std::string* error, int faceIndex) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return nullptr;
  }
  // The stream was opened at its end, so the position is the file's size.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) {
    if (error) *error = "cannot read " + path.string();
    return nullptr;
  }
  // Collected locally so that the path can be put in front of the reason, and so that the caller
  // may pass no error string.
  std::string why;
  auto font = FromBytes(std::move(bytes), &why, faceIndex);
  if (!font && error) *error = path.string() + ": " + why;
  return font;
}

const std::string& Font::FamilyName() const { return impl_->familyName; }
std::uint32_t Font::Id() const { return impl_->id; }

std::uint32_t Font::GlyphIndex(char32_t character) const {
  if (character > 0xFFFF) return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(character));
  auto& cache = impl_->bmpGlyphs;
  // Allocated at the first lookup: 65536 entries of 4 bytes, 256 KiB per font. A missing glyph is
  // cached as 0, which is why the not-yet mark has to be another value.
  if (cache.empty()) cache.assign(0x10000, Impl::kUnknown);
  std::uint32_t& glyph = cache[character];
  if (glyph == Impl::kUnknown) glyph = FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(character));
  return glyph;
}

Font::Metrics Font::MetricsAt(int pixelSize) const {
  const FT_Face face = impl_->face;
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM);
  Metrics m;
  m.ascender = static_cast<float>(face->ascender) * scale;
  // FreeType gives the descender as negative below the baseline, hence the sign change. With 1000
  // units per em, ascender 800 and descender -200, size 20 gives 16, 4 and a line height of 20.
  m.descender = -static_cast<float>(face->descender) * scale;
  m.lineHeight = m.ascender + m.descender;
  return m;
}

// The returned font belongs to Impl, which destroys it with this object; callers must not destroy
// it.
hb_font_t* Font::ShapingFont(int pixelSize) {
  auto it = impl_->shapingFonts.find(pixelSize);
  if (it != impl_->shapingFonts.end()) return it->second;
  hb_font_t* font = hb_font_create(impl_->shapingFace);
  hb_ot_font_set_funcs(font);
  // Positions come out in 1/64 pixel: at size 16 the scale is 1024, and an advance of 640 means 10
  // pixels.
  hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
  impl_->shapingFonts.emplace(pixelSize, font);
  return font;
}

bool Font::RenderGlyph(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  FT_Face face = impl_->face;
  if (impl_->currentPixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    impl_->currentPixelSize = pixelSize;
  }
  // Light hinting keeps the shapes' horizontal proportions, which the unhinted shaping advances assume.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  // A glyph without pixels, such as a space, leaves this empty and still counts as rendered.
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    // The pitch is the byte distance between rows and can differ from the width, so rows are found
    // by it and packed tightly in the output.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < out.width; ++x) {
      // Mono bitmaps pack eight pixels to a byte, highest bit first: x = 10 reads byte 1 shifted
      // right by 5, giving 0 or 255.
      std::uint8_t v = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
      out.coverage[static_cast<std::size_t>(y) * out.width + x] = v;
    }
  }
  return true;
}

}  // namespace engine
