// The blend members that look at other pixels than the one under the source pixel: soft edges,
// the box blur and the displacement. They walk pixel by pixel in the frame's order (rows top
// down, pixels left to right) with five-bit fields from pixelToRgb5, because what the
// displacement reads can depend on what this same call wrote a moment before.
#include <cmath>
#include <cstdint>
#include <vector>

#include "draw/blend/blend.h"
#include "draw/blend/blend_frame.h"

namespace vuDraw {
namespace {

const uint16_t* SourceRow(const BlendRect& r, int j) {
  return r.src + static_cast<size_t>(j) * r.srcPitch;
}
uint16_t* BackRow(const BlendRect& r, int j) { return r.dst + static_cast<size_t>(j) * r.dstPitch; }

// The frame's walk over the opaque source pixels, in its order: visit(s, d, i, j) with s at the
// source pixel (i, j) of the rectangle and d at the back-buffer pixel under it.
template <typename Visit>
void ForEachOpaque(const BlendRect& r, Visit visit) {
  for (int j = 0; j < r.height; ++j) {
    const uint16_t* s = SourceRow(r, j);
    uint16_t* d = BackRow(r, j);
    for (int i = 0; i < r.width; ++i)
      if (s[i] != 0) visit(s + i, d + i, i, j);
  }
}

// Running sums of the source's five-bit fields over the clipped rectangle, one more row and
// column than the rectangle (the first all zero); kept between calls so a frame allocates
// nothing once it has run.
struct BoxSums {
  std::vector<int32_t> sums;  // [(row * (width + 1) + column) * 3 + field]
  int stride = 0;

  void Build(const BlendRect& r) {
    stride = r.width + 1;
    sums.assign(static_cast<size_t>(stride) * (r.height + 1) * 3, 0);
    for (int j = 0; j < r.height; ++j) {
      const uint16_t* s = SourceRow(r, j);
      int32_t row[3] = {0, 0, 0};
      const int32_t* above = &sums[static_cast<size_t>(j) * stride * 3];
      int32_t* at = &sums[static_cast<size_t>(j + 1) * stride * 3];
      for (int i = 0; i < r.width; ++i) {
        const uint8_t* c = Rgb5(s[i]);  // a transparent pixel counts as 0 in every field
        for (int f = 0; f < 3; ++f) {
          row[f] += c[f];
          at[(i + 1) * 3 + f] = above[(i + 1) * 3 + f] + row[f];
        }
      }
    }
  }
  // The sum of field f over columns [i0, i1) and rows [j0, j1).
  int32_t Box(int f, int i0, int j0, int i1, int j1) const {
    auto at = [&](int i, int j) { return sums[(static_cast<size_t>(j) * stride + i) * 3 + f]; };
    return at(i1, j1) - at(i0, j1) - at(i1, j0) + at(i0, j0);
  }
};

}  // namespace

int DrawSoftEdge(int x, int y, int obj, int l, int t, int r, int b) {
  return RunBlend(x, y, obj, l, t, r, b, [](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    ForEachOpaque(rc, [&rc](const uint16_t* s, uint16_t* d, int i, int j) {
      const uint8_t* c = Rgb5(*s);
      int sum[3] = {c[0], c[1], c[2]}, n = 1;
      auto take = [&](uint16_t neighbour) {
        const uint8_t* e = Rgb5(neighbour);
        sum[0] += e[0], sum[1] += e[1], sum[2] += e[2], ++n;
      };
      // A neighbour counts where it lies inside the rectangle and its source pixel is 0.
      if (i > 0 && s[-1] == 0) take(d[-1]);
      if (i + 1 < rc.width && s[1] == 0) take(d[1]);
      if (j > 0 && s[-rc.srcPitch] == 0) take(d[-rc.dstPitch]);
      if (j + 1 < rc.height && s[rc.srcPitch] == 0) take(d[rc.dstPitch]);
      *d = n < 2 ? *s : Compose5(sum[0] / n, sum[1] / n, sum[2] / n);
    });
  });
}

int DrawBlur(int x, int y, int n, int obj, int l, int t, int r, int b) {
  return RunBlend(x, y, obj, l, t, r, b, [n](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    // A box larger than the rectangle would reach outside it: n is clamped to its smaller side.
    const int side = rc.width < rc.height ? rc.width : rc.height;
    const int box = n < 1 ? 1 : n > side ? side : n;
    const int area = box * box;
    static BoxSums sums;
    sums.Build(rc);
    ForEachOpaque(rc, [&](const uint16_t*, uint16_t* d, int i, int j) {
      const int i0 = i + box > rc.width ? rc.width - box : i;
      const int j0 = j + box > rc.height ? rc.height - box : j;
      *d = Compose5(sums.Box(0, i0, j0, i0 + box, j0 + box) / area,
                    sums.Box(1, i0, j0, i0 + box, j0 + box) / area,
                    sums.Box(2, i0, j0, i0 + box, j0 + box) / area);
    });
  });
}

// The cut L = (int)(31 - 31 x factor) is well defined for any factor, and a shift outside
// 1 .. H - j - 1 reads the pixel itself, so no factor reads outside the frame. L saturates at the
// int range, reckoned in 64 bits with the red field; a factor that is not a number counts as 0.
int64_t DisplaceCut(float factor) {
  if (std::isnan(factor)) factor = 0.0f;
  const float cut = 31.0f - 31.0f * factor;
  if (cut <= -2147483648.0f) return INT32_MIN;
  if (cut >= 2147483647.0f) return INT32_MAX;
  return static_cast<int64_t>(cut);
}

int DrawDisplace(int x, int y, float factor, int obj, int l, int t, int r, int b) {
  const int64_t cut = DisplaceCut(factor);
  return RunBlend(x, y, obj, l, t, r, b, [cut](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    ForEachOpaque(rc, [&](const uint16_t* s, uint16_t* d, int, int j) {
      int64_t k = Rgb5(*s)[0] - cut;
      if (k < 1 || k >= rc.height - j) k = 0;
      *d = d[static_cast<ptrdiff_t>(k) * rc.dstPitch];  // below: not yet written
    });
  });
}

}  // namespace vuDraw
