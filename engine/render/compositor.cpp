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

// The pixel run [x0, x1) of row y whose centres map into the ranges of both texel axes. `first` is
// where the run starts before the clip: sample positions step from there, so that a pixel samples
// the same place however the run is clipped or cut (bands, masks).
bool RowSpan(const AxisLimits& u, const AxisLimits& v, int y, const PixelClip& clip, int& x0, int& x1,
             int* first = nullptr) {
  double py = y + 0.5;
  constexpr double kFar = 1 << 24;  // beyond this, stepping from the clip edge is as good
  double xMin = clip.x0 + 0.5 - kFar, xMax = clip.x1 - 0.5;
  if (!u.Narrow(py, xMin, xMax) || !v.Narrow(py, xMin, xMax)) return false;
  const int start = -Floor(-(xMin - 0.5) + 1e-9);  // ceil
  x0 = std::max(clip.x0, start);
  x1 = std::min(clip.x1, Floor(xMax - 0.5 + 1e-9) + 1);
  if (first) *first = std::min(start, x0);
  return x0 < x1;
}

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
  if (job.tint[3] == 0) return;
  job.du = Fixed(inv.a);
  job.dv = Fixed(inv.b);
  job.invertCoverage = quad.visibleOutsideMask;
  const bool masked = quad.mask && quad.mask->Width() == target.Width() && quad.mask->Height() == target.Height();
  SpanKernel kernel = Kernel();

  const AxisLimits limitU(inv.tx, inv.a, inv.c, src.x - 0.5, src.XMax() + 0.5);
  const AxisLimits limitV(inv.ty, inv.b, inv.d, src.y - 0.5, src.YMax() + 0.5);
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
    int x0, x1;
    if (!RowSpan(limitU, limitV, y, clip, x0, x1, &first)) continue;
    // Sample position of pixel `first`'s centre, in bordered texel space (texel centres on integers).
    const double px = first + 0.5, py = y + 0.5;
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
