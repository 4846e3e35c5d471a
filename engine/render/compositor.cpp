#include "engine/render/compositor.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SpanKernel activeKernel = nullptr;

// floor() for the value range of pixel and texel coordinates, without a library call.
inline int Floor(double v) {
  constexpr double kOffset = 1 << 30;
  return static_cast<int>(static_cast<std::int64_t>(v + kOffset) - static_cast<std::int64_t>(kOffset));
}

// Where a row's pixels map into the texel range [lo, hi] on one texel axis: the pixel centres x + 0.5
// of row y with lo <= base + step * (x + 0.5) + rowStep * (y + 0.5) <= hi. The bounds on x move
// linearly with the row, so they are prepared once per quad.
struct AxisLimits {
  bool flat = false;        // the axis does not change along a row
  double from0 = 0, from1 = 0;  // lower bound on x + 0.5: from0 + from1 * (y + 0.5)
  double to0 = 0, to1 = 0;      // upper bound
  double base = 0, rowStep = 0, lo = 0, hi = 0;

  AxisLimits(double base_, double step, double rowStep_, double lo_, double hi_)
      : base(base_), rowStep(rowStep_), lo(lo_), hi(hi_) {
    if (std::fabs(step) < 1e-12) {
      flat = true;
      return;
    }
    double a = (lo - base) / step, b = (hi - base) / step, k = -rowStep / step;
    if (step < 0) std::swap(a, b);
    from0 = a;
    to0 = b;
    from1 = to1 = k;
  }
  // Narrows [xMin, xMax] (bounds on x + 0.5) for the row; false when the row misses the range.
  bool Narrow(double py, double& xMin, double& xMax) const {
    if (flat) {
      double p = base + rowStep * py;
      return p >= lo && p <= hi;
    }
    xMin = std::max(xMin, from0 + from1 * py);
    xMax = std::min(xMax, to0 + to1 * py);
    return xMin <= xMax;
  }
};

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
  w.y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
  w.y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
  return w;
}

// The pixel run [x0, x1) of row y whose centres map into the ranges of both texel axes.
bool RowSpan(const AxisLimits& u, const AxisLimits& v, int y, const PixelClip& clip, int& x0, int& x1) {
  double py = y + 0.5;
  double xMin = clip.x0 + 0.5, xMax = clip.x1 - 0.5;
  if (!u.Narrow(py, xMin, xMax) || !v.Narrow(py, xMin, xMax)) return false;
  x0 = std::max(clip.x0, -Floor(-(xMin - 0.5) + 1e-9));  // ceil
  x1 = std::min(clip.x1, Floor(xMax - 0.5 + 1e-9) + 1);
  return x0 < x1;
}

// The bounds that a quad's texel-space ranges put on the pixel centres x + 0.5 of a row: each
// range lo <= base + step * (x + 0.5) + rowStep * (y + 0.5) <= hi gives a lower and an upper bound
// that move linearly with the row, worked out once per quad. A range that does not change along a
// row bounds the rows instead.
class RunBounds {
 public:
  void Add(double base, double step, double rowStep, double lo, double hi) {
    if (std::fabs(step) < 1e-12) {
      if (std::fabs(rowStep) < 1e-12) {
        if (base < lo || base > hi) pyMax_ = -1e300;  // no row at all
        return;
      }
      double a = (lo - base) / rowStep, b = (hi - base) / rowStep;
      if (rowStep < 0) std::swap(a, b);
      pyMin_ = std::max(pyMin_, a);
      pyMax_ = std::min(pyMax_, b);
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
    if (py < pyMin_ || py > pyMax_) return false;
    for (int i = 0; i < count_; ++i) {
      xMin = std::max(xMin, low0_[i] + slope_[i] * py);
      xMax = std::min(xMax, high0_[i] + slope_[i] * py);
    }
    return xMin <= xMax;
  }

 private:
  static constexpr int kMax = 4;
  int count_ = 0;
  double low0_[kMax] = {}, high0_[kMax] = {}, slope_[kMax] = {};
  double pyMin_ = -1e300, pyMax_ = 1e300;
};

// ceil(v) for the value range of pixel coordinates, tolerating float noise just above an integer.
inline int CeilPixel(double v) { return -Floor(-v + 1e-9); }
inline int FloorPixel(double v) { return Floor(v + 1e-9); }

std::uint16_t Weight(float v) { return static_cast<std::uint16_t>(std::lround(Mathf::Clamp01(v) * 256.0f)); }

std::int32_t Fixed(double v) { return Floor(v * 65536.0 + 0.5); }

}  // namespace

void Compositor::SetKernel(SpanKernel kernel) { activeKernel = kernel; }

SpanKernel Compositor::Kernel() { return activeKernel ? activeKernel : BestSpanKernel(); }

void Compositor::DrawQuad(Framebuffer& target, const QuadDraw& quad, PixelClip clip) {
  if (!quad.texture || quad.texture->Width() <= 0 || quad.texture->Height() <= 0) return;
  if (quad.tint.a <= 0.0f) return;
  clip.x0 = std::max(clip.x0, 0);
  clip.y0 = std::max(clip.y0, 0);
  clip.x1 = std::min(clip.x1, target.Width());
  clip.y1 = std::min(clip.y1, target.Height());
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;

  Rect src = quad.source;
  src.x = std::clamp(src.x, 0.0f, static_cast<float>(quad.texture->Width()));
  src.y = std::clamp(src.y, 0.0f, static_cast<float>(quad.texture->Height()));
  src.width = std::clamp(src.width, 0.0f, quad.texture->Width() - src.x);
  src.height = std::clamp(src.height, 0.0f, quad.texture->Height() - src.y);
  if (src.width <= 0 || src.height <= 0) return;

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
  const bool masked = quad.mask && quad.mask->Width() == target.Width() && quad.mask->Height() == target.Height();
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
  source.x = std::clamp(source.x, 0.0f, static_cast<float>(texture.Width()));
  source.y = std::clamp(source.y, 0.0f, static_cast<float>(texture.Height()));
  source.width = std::clamp(source.width, 0.0f, texture.Width() - source.x);
  source.height = std::clamp(source.height, 0.0f, texture.Height() - source.y);
  if (source.width <= 0 || source.height <= 0) return;
  Affine2D inv;
  if (!texelToTarget.Inverse(inv)) return;
  const Texture::Samples& samples = texture.GetSamples();
  PixelClip clip = PixelClip::Whole(mask.Width(), mask.Height());
  // The mask is a hard stencil: a pixel is in when the texel under its centre passes the cutoff.
  const std::uint32_t cutoff = static_cast<std::uint32_t>(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f);
  const AxisLimits limitU(inv.tx, inv.a, inv.c, source.x, source.XMax());
  const AxisLimits limitV(inv.ty, inv.b, inv.d, source.y, source.YMax());
  const int minX = static_cast<int>(source.x), maxX = static_cast<int>(std::ceil(source.XMax())) - 1;
  const int minY = static_cast<int>(source.y), maxY = static_cast<int>(std::ceil(source.YMax())) - 1;
  const std::int32_t du = Fixed(inv.a), dv = Fixed(inv.b);
  RowWalk rows = RowsOf(source, 0.0f, texelToTarget, clip);
  for (int y = rows.y0; y < rows.y1; ++y) {
    int x0, x1;
    if (!RowSpan(limitU, limitV, y, clip, x0, x1)) continue;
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
