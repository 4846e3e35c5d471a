/*
 * Holds a label's text settings and draws them through the world's text engine, caching the last
 * layout. A setter that changes a value marks the cache stale; CurrentLayout and PopulateMesh
 * build it again when that mark, the size, the scale or the atlas generation calls for it. Layouts
 * are in canvas pixels, so sizes are multiplied by the canvas scale on the way in and results
 * divided by it on the way out.
 */
#include "engine/ui/text/text_label.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text/font.hpp"
#include "engine/ui/text/glyph_atlas.hpp"
#include "engine/ui/text/text_engine.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

namespace {
std::string Describe(const Component& c) { return "TextLabel '" + c.Name() + "'"; }
}  // namespace

// Setters call this after storing a value that differs, so setting the same value again costs no
// layout.
void TextLabel::Changed() {
  layoutDirty_ = true;
  SetLayoutDirty();  // the preferred size may have changed; also marks the drawing changed
}

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void TextLabel::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
}

void TextLabel::SetFontSize(int size) {
  if (size < 0) {
    Log::Error(Describe(*this) + ": negative font size " + std::to_string(size) + " clamped to 0");
    size = 0;
  }
  // Compared after the clamp: setting -5 on a label already at 0 logs but rebuilds nothing.
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void TextLabel::SetLineSpacing(float spacing) {
  // NaN is not below 0, so it needs the finite test to be caught.
  if (spacing < 0 || !std::isfinite(spacing)) {
    Log::Error(Describe(*this) + ": negative line spacing " + std::to_string(spacing) + " clamped to 0");
    spacing = 0;
  }
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void TextLabel::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void TextLabel::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void TextLabel::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

float TextLabel::Scale() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Converts canvas units to pixels; line spacing is a factor and stays as it is. The font size
// becomes a whole number, so 14 at scale 1.25 is 17.5 and rounds to 18.
TextSettings TextLabel::Settings(float width, float height, float scale) const {
  TextSettings s;
  s.font = font_;
  s.fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale));
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.width = width * scale;
  s.height = height * scale;
  return s;
}

// Exact comparison works because BuildLayout stores the same unscaled inputs it was given. The
// generation test catches a cleared atlas, after which the quads' page numbers refer to nothing.
bool TextLabel::LayoutIsCurrent(float width, float height, float scale) {
  return !layoutDirty_ && width == layoutWidth_ && height == layoutHeight_ && scale == layoutScale_ &&
         layout_.atlasGeneration == TextEngine::Of(GetWorld()).Atlas().Generation();
}

void TextLabel::BuildLayout(float width, float height, float scale) {
  TextEngine::Of(GetWorld()).Layout(text_, Settings(width, height, scale), layout_);
  layoutDirty_ = false;
  layoutWidth_ = width;
  layoutHeight_ = height;
  layoutScale_ = scale;
}

// Lays the text out even when the cached layout is current, unlike CurrentLayout. A label without
// a RectTransform gets an empty rectangle.
void TextLabel::Rebuild() {
  RectTransform* rect = GetRectTransform();
  // The layout this label sits in first, so that a fitted or grouped rectangle has its new size.
  if (rect) LayoutRebuilder::RebuildImmediate(*rect);
  const Rect r = rect ? rect->GetRect() : Rect{};
  BuildLayout(r.width, r.height, Scale());
  SetVerticesDirty();
}

const TextLayout& TextLabel::CurrentLayout() {
  const RectTransform* rect = GetRectTransform();
  const Rect r = rect ? rect->GetRect() : Rect{};
  const float scale = Scale();
  if (!LayoutIsCurrent(r.width, r.height, scale)) BuildLayout(r.width, r.height, scale);
  return layout_;
}

// Works in a local layout, so the cached one for the real rectangle survives. The zero size has no
// effect on the result, as both overflow modes rule out wrapping and truncation.
float TextLabel::PreferredWidth() {
  const float scale = Scale();
  TextSettings s = Settings(0, 0, scale);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout layout;
  TextEngine::Of(GetWorld()).Layout(text_, s, layout);
  return layout.preferredWidth / scale;
}

// The height follows from the wrapping at the rectangle's present width, so that width must be
// settled before this is asked. Truncated lines count too.
float TextLabel::PreferredHeight() { return CurrentLayout().preferredHeight / Scale(); }

void TextLabel::ComputeLayoutInput(int axis) {
  layoutPreferred_[axis & 1] = (axis & 1) == 0 ? PreferredWidth() : PreferredHeight();
}

void TextLabel::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  const float scale = Scale();
  if (!LayoutIsCurrent(rect.width, rect.height, scale)) BuildLayout(rect.width, rect.height, scale);
  if (layout_.quads.empty()) return;
  // The layout's origin (the rectangle's top-left corner) goes on a whole pixel while the label is
  // upright, so that glyph texels land on pixels and stay sharp.
  Vector2 origin{rect.x, rect.YMax()};
  if (const RectTransform* rt = GetRectTransform()) {
    const Affine2D toScreen = rt->LocalToScreen();
    // The shift is measured in screen pixels and applied in local units: a corner at screen x 10.3
    // with toScreen.a = 2 moves by -0.3 / 2 = -0.15. A rotated, skewed or mirrored label is left
    // where it is.
    if (toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0) {
      const Vector2 at = toScreen.Apply(origin);
      origin.x += (std::round(at.x) - at.x) / toScreen.a;
      origin.y += (std::round(at.y) - at.y) / toScreen.d;
    }
  }
  GlyphAtlas& atlas = TextEngine::Of(GetWorld()).Atlas();
  const Color color = GetColor();
  const float unit = 1.0f / scale;  // canvas units per layout pixel
  for (const GlyphQuad& q : layout_.quads) {
    UiQuad quad;
    quad.texture = &atlas.Page(q.page);
    quad.source = Rect(static_cast<float>(q.sourceX), static_cast<float>(q.sourceY), static_cast<float>(q.width),
                       static_cast<float>(q.height));
    // Texel (tx, ty) of the page lies at layout (q.x + tx - sourceX, q.y + ty - sourceY), y down.
    quad.texelToLocal = Affine2D{unit, 0, 0, -unit, origin.x + (q.x - static_cast<float>(q.sourceX)) * unit,
                                 origin.y - (q.y - static_cast<float>(q.sourceY)) * unit};
    // Local y grows upwards, so the rectangle starts at the glyph's bottom edge. With origin.y
    // 100, unit 0.5, q.y 10 and height 20 it starts at 100 - 15 = 85 and is 10 tall.
    quad.bounds = Rect(origin.x + q.x * unit, origin.y - (q.y + static_cast<float>(q.height)) * unit,
                       static_cast<float>(q.width) * unit, static_cast<float>(q.height) * unit);
    quad.color = color;
    mesh.AddQuad(std::move(quad));
  }
}

void TextLabel::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", text_);
  v.Field("font", font_);
  v.Field("fontSize", fontSize_);
  v.Field("lineSpacing", lineSpacing_);
  v.Field("alignment", alignment_);
  v.Field("horizontalOverflow", horizontalOverflow_);
  v.Field("verticalOverflow", verticalOverflow_);
  // A file (or remote data) may give what a setter refuses.
  if (fontSize_ < 0) {
    Log::Error(Describe(*this) + ": negative font size " + std::to_string(fontSize_) + " clamped to 0");
    fontSize_ = 0;
  }
  if (lineSpacing_ < 0 || !std::isfinite(lineSpacing_)) {
    Log::Error(Describe(*this) + ": negative line spacing " + std::to_string(lineSpacing_) + " clamped to 0");
    lineSpacing_ = 0;
  }
  // The visitor may have written the fields directly, past the setters that would have marked the
  // layout stale.
  layoutDirty_ = true;
}

}  // namespace engine
