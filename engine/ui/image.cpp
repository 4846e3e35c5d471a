/*
 * Builds the mesh of a picture from a sprite, or from the white texture when there is no sprite or
 * it has no texture. Setters store a value and mark the vertices dirty, or the layout for a new
 * sprite; PopulateMesh then chooses a builder by type. Target rectangles have y running up while
 * texel rows run down, so the sliced and vertical builders pair the bottom of the target with the
 * last rows of the sprite.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  // Setting the same sprite again costs no new layout. A different one marks the layout, because
  // PreferredSize is derived from the sprite.
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetLayoutDirty();
}

void Image::SetType(ImageType type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
  preserveAspect_ = on;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool on) {
  fillCenter_ = on;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN and both infinities become 0, so even positive infinity shows nothing rather than the full
  // picture.
  fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool on) {
  fillClockwise_ = on;
  SetVerticesDirty();
}

float Image::UnitsPerTexel() const { return sprite_ ? 100.0f / sprite_->PixelsPerUnit() : 1.0f; }

Vector2 Image::NativeSize() const {
  if (!sprite_) return {0, 0};
  float u = UnitsPerTexel();
  return {sprite_->TextureRect().width * u, sprite_->TextureRect().height * u};
}

void Image::SetNativeSize() {
  auto* rect = GetRectTransform();
  if (!rect || !sprite_) return;
  Vector2 size = NativeSize();
  rect->SetSizeWithCurrentAnchors(0, size.x);
  rect->SetSizeWithCurrentAnchors(1, size.y);
}

float Image::PreferredSize(int axis) const {
  Vector2 size = NativeSize();
  return axis == 0 ? size.x : size.y;
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const Color color = GetColor();
  // Without a texture, Simple and Sliced both end as one plain rectangle; only Filled keeps its
  // partial shape.
  if (!sprite_ || !sprite_->GetTexture()) {
    if (type_ == ImageType::Filled) {
      PopulateFilled(mesh, rect, WhiteTexture(), WhiteTexels(), color);
    } else {
      mesh.AddRect(WhiteTexture(), WhiteTexels(), rect, color);
    }
    return;
  }
  const Texture& texture = *sprite_->GetTexture();
  const Rect& texels = sprite_->TextureRect();
  switch (type_) {
    case ImageType::Simple: PopulateSimple(mesh, rect, texture, texels, color); break;
    case ImageType::Sliced:
      // A sprite without borders has nothing to slice. Going through PopulateSimple also makes
      // preserveAspect count, which PopulateSliced doesn't read.
      if (sprite_->HasBorder()) {
        PopulateSliced(mesh, rect, texture, texels, color);
      } else {
        PopulateSimple(mesh, rect, texture, texels, color);
      }
      break;
    case ImageType::Filled: PopulateFilled(mesh, rect, texture, texels, color); break;
  }
}

namespace {

// The largest rectangle of the sprite's aspect inside `rect`, the leftover split by the pivot.
Rect FitAspect(Rect rect, const Rect& texels) {
  if (texels.width <= 0 || texels.height <= 0) return rect;
  float aspect = texels.width / texels.height;
  // The rectangle is relative to the pivot, so its negated corner over its size is the pivot
  // fraction: x = -50 with width 200 gives 0.25.
  float pivotX = rect.width > 0 ? -rect.x / rect.width : 0.5f;
  float pivotY = rect.height > 0 ? -rect.y / rect.height : 0.5f;
  // Too wide for the sprite: the height stays and the width shrinks. A square sprite in 200 by 100
  // at x = -50 gets width 100, and a quarter of the spare 100 moves x to -25.
  if (rect.width / rect.height > aspect) {
    float w = rect.height * aspect;
    rect.x += (rect.width - w) * pivotX;
    rect.width = w;
  } else {
    float h = rect.width / aspect;
    rect.y += (rect.height - h) * pivotY;
    rect.height = h;
  }
  return rect;
}

}  // namespace

void Image::PopulateSimple(UiMesh& mesh, Rect rect, const Texture& texture, const Rect& texels, Color color) const {
  if (preserveAspect_) rect = FitAspect(rect, texels);
  mesh.AddRect(texture, texels, rect, color);
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& rect, const Texture& texture, const Rect& t, Color color) const {
  const Vector4& b = sprite_->Border();
  const float u = UnitsPerTexel();
  float left = b.x * u, bottom = b.y * u, right = b.z * u, top = b.w * u;
  // A rectangle smaller than the corners shrinks them together, keeping their proportion.
  if (left + right > rect.width) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column has no width.
    float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height) {
    float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
  const float ys[4] = {rect.y, rect.y + bottom, rect.YMax() - top, rect.YMax()};
  // Texel cuts use the unscaled border, unlike the target cuts above: shrunken corners still show
  // their whole corner art.
  const float sx[4] = {t.x, t.x + b.x, t.XMax() - b.z, t.XMax()};
  // Texel rows run down: the bottom slice is the last rows.
  const float syTop[3] = {t.YMax() - b.y, t.y + b.w, t.y};
  const float syHeight[3] = {b.y, t.height - b.y - b.w, b.w};
  // Borders that meet leave the middle no texels of its own: it stretches the texel at the seam.
  auto span = [](float from, float size, float lo, float hi) {
    if (size > 0.0f) return std::make_pair(from, size);
    // Takes half a texel on each side of the seam, clamped to the sprite. With 16 texels and
    // borders of 8 and 8, the middle reads from 7.5 to 8.5.
    float a = std::clamp(from - 0.5f, lo, hi), b = std::clamp(from + 0.5f, lo, hi);
    return std::make_pair(a, b - a);
  };
  for (int j = 0; j < 3; ++j) {
    auto [top, height] = span(syTop[j], syHeight[j], t.y, t.YMax());
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      auto [left, width] = span(sx[i], sx[i + 1] - sx[i], t.x, t.XMax());
      mesh.AddRect(texture, Rect(left, top, width, height), Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                   color);
    }
  }
}

void Image::PopulateFilled(UiMesh& mesh, Rect rect, const Texture& texture, const Rect& t, Color color) const {
  const float amount = fillAmount_;
  if (amount <= 0.0f) return;
  if (preserveAspect_) rect = FitAspect(rect, t);
  if (fillMethod_ == FillMethod::Horizontal) {
    // Target and source are cut by the same fraction, so the picture is uncovered rather than
    // squeezed: at 0.25, a width of 200 with 64 texels draws 50 units from 16 texels.
    Rect local(rect.x, rect.y, rect.width * amount, rect.height);
    Rect source(t.x, t.y, t.width * amount, t.height);
    if (fillOrigin_ == 1) {
      local.x = rect.XMax() - local.width;
      source.x = t.XMax() - source.width;
    }
    mesh.AddRect(texture, source, local, color);
    return;
  }
  if (fillMethod_ == FillMethod::Vertical) {
    Rect local(rect.x, rect.y, rect.width, rect.height * amount);
    // Filling from the bottom needs the last texel rows: 64 rows at 0.25 start at row 48. The top
    // origin below takes the first rows instead.
    Rect source(t.x, t.YMax() - t.height * amount, t.width, t.height * amount);
    if (fillOrigin_ == 1) {
      local.y = rect.YMax() - local.height;
      source.y = t.y;
    }
    mesh.AddRect(texture, source, local, color);
    return;
  }
  // Radial: the whole picture, shown inside the wedge from the origin's direction.
  UiMesh whole;
  whole.AddRect(texture, t, rect, color);
  if (whole.Quads().empty()) return;
  UiQuad quad = whole.Quads().front();
  // A full amount leaves the polygon empty and adds the quad whole. Otherwise the polygon runs
  // from the centre to the start edge, round the corners inside the sweep, and to the end edge.
  if (amount < 1.0f) {
    const Vector2 c = rect.Center();
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float origins[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = origins[std::clamp(fillOrigin_, 0, 3)];
    const float dir = fillClockwise_ ? -1.0f : 1.0f;  // clockwise turns towards smaller angles
    const float sweep = amount * 360.0f;
    auto boundary = [&](float degrees) {
      float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
      // The ray from the centre meets a vertical side at hw / |cos| and a horizontal one at hh /
      // |sin|; the nearer is the border. With hw 100, hh 50 and 45 degrees, 70.7 wins over 141.4.
      // Near-zero divisors give a huge distance, so the other side decides.
      float k = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f, std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
      return Vector2{c.x + cs * k, c.y + sn * k};
    };
    struct Corner {
      float along;
      Vector2 p;
    };
    std::vector<Corner> corners;
    for (Vector2 p : {Vector2{rect.x, rect.y}, Vector2{rect.XMax(), rect.y}, Vector2{rect.XMax(), rect.YMax()},
                      Vector2{rect.x, rect.YMax()}}) {
      float a = std::atan2(p.y - c.y, p.x - c.x) * Mathf::Rad2Deg;
      // The angle from the start in the turning direction, wrapped to 0..360; adding 720 keeps the
      // operand of fmod positive. Clockwise from the bottom (-90), the bottom left corner of a
      // square at -135 lies 45 along, inside a quarter sweep of 90.
      float along = std::fmod(dir * (a - start) + 720.0f, 360.0f);
      // Strict bounds leave out a corner lying on the start or end edge, which the boundary points
      // already supply.
      if (along > 0.0f && along < sweep) corners.push_back({along, p});
    }
    // The corners were visited counter-clockwise from the bottom left, whatever the start or
    // direction. Without sorting, the outline could cross itself.
    std::sort(corners.begin(), corners.end(), [](const Corner& x, const Corner& y) { return x.along < y.along; });
    quad.polygon.push_back(c);
    quad.polygon.push_back(boundary(start));
    for (const Corner& k : corners) quad.polygon.push_back(k.p);
    quad.polygon.push_back(boundary(start + dir * sweep));
  }
  mesh.AddQuad(std::move(quad));
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("sprite", sprite_);
  v.Field("type", type_);
  v.Field("preserveAspect", preserveAspect_);
  v.Field("fillCenter", fillCenter_);
  v.Field("fillMethod", fillMethod_);
  v.Field("fillAmount", fillAmount_);
  v.Field("fillOrigin", fillOrigin_);
  v.Field("fillClockwise", fillClockwise_);
  // Visiting writes the field directly and bypasses SetFillAmount, so its range rule is applied
  // again here.
  if (v.GetMode() != FieldVisitor::Mode::Write) fillAmount_ = std::isfinite(fillAmount_) ? Mathf::Clamp01(fillAmount_) : 0.0f;
}

}  // namespace engine
