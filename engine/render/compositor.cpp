#include "engine/render/compositor.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {

SpanKernel activeKernel = nullptr;

// floor() for the value range of pixel and texel coordinates, without a library call.
inline int Floor(double v) {
  constexpr double kOffset = 1 << 30;
  return static_cast<int>(static_cast<std::int64_t>(v + kOffset) - static_cast<std::int64_t>(kOffset));
}

struct RowWalk {
  int y0 = 0, y1 = 0;  // rows [y0, y1)
};

// Rows that the quad (the source rectangle grown by `grow` texels) can touch, clipped.
RowWalk RowsOf(const Rect& source, float grow, const Affine2D& texelToTarget, const PixelClip& clip) {
  Vector2 corners[4] = {
      texelToTarget.Apply({source.x - grow, source.y - grow}),
      texelToTarget.Apply({source.XMax() + grow, source.y - grow}),
      texelToTarget.Apply({source.x - grow, source.YMax() + grow}),
      texelToTarget.Apply({source.XMax() + grow, source.YMax() + grow}),
  };
  float minY = corners[0].y, maxY = corners[0].y;
  for (auto& c : corners) {
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  RowWalk w;
  if (!(minY <= maxY)) return w;  // not a number: no rows
  // Clamped to the clip while still floats: the corners of a far-off quad do not fit an int.
  const float lo = static_cast<float>(clip.y0), hi = static_cast<float>(clip.y1);
  w.y0 = static_cast<int>(std::clamp(std::floor(minY), lo, hi));
  w.y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1.0f, lo, hi));
  return w;
}

// The bounds that a quad's texel-space ranges put on the pixel centres x + 0.5 of a row: each
// range lo <= base + step * (x + 0.5) + rowStep * (y + 0.5) <= hi gives a lower and an upper bound
// that move linearly with the row, worked out once per quad. A range that does not change along a
// row lets a row in or out whole: its one value, base + rowStep * (y + 0.5), is tested per row.
// Quads and mask shapes share it, so both decide which pixel centres fall inside alike.
class RunBounds {
 public:
  void Add(double base, double step, double rowStep, double lo, double hi) {
    if (std::fabs(step) < 1e-12) {
      flatBase_[flatCount_] = base;
      flatStep_[flatCount_] = rowStep;
      flatLo_[flatCount_] = lo;
      flatHi_[flatCount_] = hi;
      ++flatCount_;
      return;
    }
    double a = (lo - base) / step, b = (hi - base) / step, k = -rowStep / step;
    if (step < 0) std::swap(a, b);
    low0_[count_] = a;
    high0_[count_] = b;
    slope_[count_] = k;
    ++count_;
  }
  // Narrows [xMin, xMax] for the row at py = y + 0.5; false when the row is outside the ranges.
  bool Narrow(double py, double& xMin, double& xMax) const {
    for (int i = 0; i < flatCount_; ++i) {
      const double p = flatBase_[i] + flatStep_[i] * py;
      if (p < flatLo_[i] || p > flatHi_[i]) return false;
    }
    for (int i = 0; i < count_; ++i) {
      xMin = std::max(xMin, low0_[i] + slope_[i] * py);
      xMax = std::min(xMax, high0_[i] + slope_[i] * py);
    }
    return xMin <= xMax;
  }

 private:
  static constexpr int kMax = 4;
  int count_ = 0, flatCount_ = 0;
  double low0_[kMax] = {}, high0_[kMax] = {}, slope_[kMax] = {};
  double flatBase_[kMax] = {}, flatStep_[kMax] = {}, flatLo_[kMax] = {}, flatHi_[kMax] = {};
};

// ceil(v) for the value range of pixel coordinates, tolerating float noise just above an integer.
inline int CeilPixel(double v) { return -Floor(-v + 1e-9); }
inline int FloorPixel(double v) { return Floor(v + 1e-9); }

// Cuts a source rectangle to the texture; false when nothing of it is left.
bool ClampSource(Rect& source, const Texture& texture) {
  source.x = std::clamp(source.x, 0.0f, static_cast<float>(texture.Width()));
  source.y = std::clamp(source.y, 0.0f, static_cast<float>(texture.Height()));
  source.width = std::clamp(source.width, 0.0f, texture.Width() - source.x);
  source.height = std::clamp(source.height, 0.0f, texture.Height() - source.y);
  return source.width > 0 && source.height > 0;
}

std::uint16_t Weight(float v) { return static_cast<std::uint16_t>(std::lround(Mathf::Clamp01(v) * 256.0f)); }

std::int32_t Fixed(double v) { return Floor(v * 65536.0 + 0.5); }

// The checks every quad passes before drawing: a texture, some alpha, a clip inside the target, a
// mask of the target's size (else logged), and something of the source left inside the texture.
bool Drawable(const Framebuffer& target, const QuadDraw& quad, PixelClip& clip, Rect& src) {
  if (!quad.texture || quad.texture->Width() <= 0 || quad.texture->Height() <= 0) return false;
  if (quad.tint.a <= 0.0f) return false;
  clip.x0 = std::max(clip.x0, 0);
  clip.y0 = std::max(clip.y0, 0);
  clip.x1 = std::min(clip.x1, target.Width());
  clip.y1 = std::min(clip.y1, target.Height());
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return false;
  if (quad.mask && (quad.mask->Width() != target.Width() || quad.mask->Height() != target.Height())) {
    Log::Error("Compositor: a quad's mask is " + std::to_string(quad.mask->Width()) + "x" +
               std::to_string(quad.mask->Height()) + " but its target is " + std::to_string(target.Width()) + "x" +
               std::to_string(target.Height()) + "; the quad is not drawn");
    return false;
  }
  src = quad.source;
  return ClampSource(src, *quad.texture);
}

}  // namespace

void Compositor::SetKernel(SpanKernel kernel) { activeKernel = kernel; }

SpanKernel Compositor::Kernel() { return activeKernel ? activeKernel : BestSpanKernel(); }

bool Compositor::Prepare(const Framebuffer& target, const QuadDraw& quad, PixelClip clip, int& firstRow,
                         int& endRow) {
  Rect src;
  if (!Drawable(target, quad, clip, src)) return false;
  Affine2D inv;
  if (!quad.texelToTarget.Inverse(inv)) return false;
  quad.texture->GetSamples();
  if (quad.texture->VisibleBoundsOf(src).empty) return false;
  RowWalk rows = RowsOf(src, 0.5f, quad.texelToTarget, clip);
  firstRow = rows.y0;
  endRow = rows.y1;
  return firstRow < endRow;
}

void Compositor::DrawQuad(Framebuffer& target, const QuadDraw& quad, PixelClip clip) {
  Rect src;
  if (!Drawable(target, quad, clip, src)) return;

  Affine2D inv;
  if (!quad.texelToTarget.Inverse(inv)) return;
  const Texture::Samples& samples = quad.texture->GetSamples();

  SpanJob job;
  job.texels = samples.texels.data();
  job.columnPairs = samples.columnPairs.data();
  job.stride = samples.width;
  job.maxX = samples.width - 2;
  job.maxY = samples.height - 2;
  Color t = quad.tint;
  job.tint[0] = Weight(t.r * t.a);
  job.tint[1] = Weight(t.g * t.a);
  job.tint[2] = Weight(t.b * t.a);
  job.tint[3] = Weight(t.a);
  job.tinted = !(job.tint[0] == 256 && job.tint[1] == 256 && job.tint[2] == 256 && job.tint[3] == 256);
  job.uniformTint =
      job.tinted && job.tint[0] == job.tint[3] && job.tint[1] == job.tint[3] && job.tint[2] == job.tint[3];
  if (job.tint[3] == 0) return;
  job.du = Fixed(inv.a);
  job.dv = Fixed(inv.b);
  job.invertCoverage = quad.visibleOutsideMask;
  const bool masked = quad.mask != nullptr;
  SpanKernel kernel = Kernel();

  // Pixels whose centres fall within half a texel of the source rectangle are drawn.
  RunBounds quadBounds;
  quadBounds.Add(inv.tx, inv.a, inv.c, src.x - 0.5, src.XMax() + 0.5);
  quadBounds.Add(inv.ty, inv.b, inv.d, src.y - 0.5, src.YMax() + 0.5);
  // Of those, pixels whose sample lies a texel or more from every visible texel draw nothing: the
  // visible texels' bounds (grown by the sample's reach, plus a margin for the fixed-point steps)
  // trim the runs. They limit x, y, x + y and x - y, which cuts the corners of round shapes.
  const Texture::VisibleBounds& visible = quad.texture->VisibleBoundsOf(src);
  if (visible.empty) return;
  constexpr double kReach = 1.0 + 1.0 / 16;
  RunBounds visibleBounds;
  visibleBounds.Add(inv.tx, inv.a, inv.c, visible.lo[0] - kReach, visible.hi[0] + kReach);
  visibleBounds.Add(inv.ty, inv.b, inv.d, visible.lo[1] - kReach, visible.hi[1] + kReach);
  visibleBounds.Add(inv.tx + inv.ty, inv.a + inv.b, inv.c + inv.d, visible.lo[2] - 2 * kReach,
                    visible.hi[2] + 2 * kReach);
  visibleBounds.Add(inv.tx - inv.ty, inv.a - inv.b, inv.c - inv.d, visible.lo[3] - 2 * kReach,
                    visible.hi[3] + 2 * kReach);
  RowWalk rows = RowsOf(src, 0.5f, quad.texelToTarget, clip);
  std::int64_t rowU = 0, rowV = 0;  // sample position of pixel `first` of the row
  int first = 0;
  // Draws pixels [x0, x1) of row y, through the mask's coverage bytes when `stencil`.
  auto run = [&](int y, int x0, int x1, bool stencil) {
    job.u = static_cast<std::int32_t>(rowU + static_cast<std::int64_t>(job.du) * (x0 - first));
    job.v = static_cast<std::int32_t>(rowV + static_cast<std::int64_t>(job.dv) * (x0 - first));
    job.dst = target.Row(y) + x0;
    job.count = x1 - x0;
    job.coverage = stencil ? quad.mask->Row(y) + x0 : nullptr;
    kernel(job);
  };
  for (int y = rows.y0; y < rows.y1; ++y) {
    const double py = y + 0.5;
    // The row's run of the quad; `first` is its first pixel before clipping and trimming, where the
    // sample positions step from, so that a pixel samples the same place however its run is cut
    // (bands, clips, masks).
    double quadMin = -1e9, quadMax = 1e9;
    if (!quadBounds.Narrow(py, quadMin, quadMax)) continue;
    double xMin = std::max(quadMin, clip.x0 + 0.5), xMax = std::min(quadMax, clip.x1 - 0.5);
    if (!visibleBounds.Narrow(py, xMin, xMax)) continue;
    int x0 = std::max(clip.x0, CeilPixel(xMin - 0.5));
    int x1 = std::min(clip.x1, FloorPixel(xMax - 0.5) + 1);
    if (x0 >= x1) continue;
    first = std::min(x0, CeilPixel(std::max(quadMin, clip.x0 - 1e6) - 0.5));
    // Sample position of pixel `first`'s centre, in bordered texel space (texel centres on integers).
    const double px = first + 0.5;
    rowU = Fixed(inv.a * px + inv.c * py + inv.tx + 0.5);
    rowV = Fixed(inv.b * px + inv.d * py + inv.ty + 0.5);
    if (!masked) {
      run(y, x0, x1, false);
      continue;
    }
    // Where the row's covered pixels form one solid run, the run's ends say all: no stencil.
    const int m0 = quad.mask->RowBegin(y), m1 = quad.mask->RowEnd(y);
    const bool solid = quad.mask->RowSolid(y);
    if (!quad.visibleOutsideMask) {
      // Inside-only: nothing outside the row's covered extent can show.
      x0 = std::max(x0, m0);
      x1 = std::min(x1, m1);
      if (x0 < x1) run(y, x0, x1, !solid);
    } else if (m0 >= m1 || m1 <= x0 || m0 >= x1) {
      run(y, x0, x1, false);  // the row's covered pixels are all beside the run
    } else if (solid) {
      if (x0 < m0) run(y, x0, m0, false);
      if (m1 < x1) run(y, m1, x1, false);
    } else {
      run(y, x0, x1, true);
    }
  }
}

void Compositor::AddToMask(MaskBuffer& mask, const Texture& texture, Rect source, const Affine2D& texelToTarget,
                           float alphaCutoff) {
  if (texture.Width() <= 0 || texture.Height() <= 0 || mask.Width() <= 0 || mask.Height() <= 0) return;
  if (!ClampSource(source, texture)) return;
  Affine2D inv;
  if (!texelToTarget.Inverse(inv)) return;
  const Texture::Samples& samples = texture.GetSamples();
  PixelClip clip = PixelClip::Whole(mask.Width(), mask.Height());
  // The mask is a hard stencil: a pixel is in when the texel under its centre passes the cutoff.
  const std::uint32_t cutoff = static_cast<std::uint32_t>(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f);
  RunBounds bounds;
  bounds.Add(inv.tx, inv.a, inv.c, source.x, source.XMax());
  bounds.Add(inv.ty, inv.b, inv.d, source.y, source.YMax());
  const int minX = static_cast<int>(source.x), maxX = static_cast<int>(std::ceil(source.XMax())) - 1;
  const int minY = static_cast<int>(source.y), maxY = static_cast<int>(std::ceil(source.YMax())) - 1;
  const std::int32_t du = Fixed(inv.a), dv = Fixed(inv.b);
  RowWalk rows = RowsOf(source, 0.0f, texelToTarget, clip);
  for (int y = rows.y0; y < rows.y1; ++y) {
    double xMin = clip.x0 + 0.5, xMax = clip.x1 - 0.5;
    if (!bounds.Narrow(y + 0.5, xMin, xMax)) continue;
    const int x0 = std::max(clip.x0, CeilPixel(xMin - 0.5));
    const int x1 = std::min(clip.x1, FloorPixel(xMax - 0.5) + 1);
    if (x0 >= x1) continue;
    std::uint8_t* row = mask.Row(y);
    std::int32_t u = Fixed(inv.a * (x0 + 0.5) + inv.c * (y + 0.5) + inv.tx);
    std::int32_t v = Fixed(inv.b * (x0 + 0.5) + inv.d * (y + 0.5) + inv.ty);
    int first = x1, last = x0;
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      int tx = std::clamp(u >> 16, minX, maxX);
      int ty = std::clamp(v >> 16, minY, maxY);
      Pixel p = samples.texels[static_cast<std::size_t>(ty + 1) * samples.width + tx + 1];
      if (pixel::A(p) > cutoff) {
        row[x] = 255;
        if (x < first) first = x;
        last = x + 1;
      }
    }
    mask.ExtendRow(y, first, last);
  }
}

}  // namespace engine
