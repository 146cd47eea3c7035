// The blend members that look at other pixels than the one under the source pixel: soft edges,
// the box blur, the displacement and the glow. They walk pixel by pixel in the frame's order
// (rows top down, pixels left to right) with five-bit fields from pixelToRgb5, because what
// the displacement and the glow read can be what this same call wrote a moment before.
#include <cstdint>
#include <vector>

#include "draw/blend.h"
#include "draw/blend_frame.h"

namespace vuDraw {
namespace {

const uint16_t* SourceRow(const BlendRect& r, int j) {
  return r.src + static_cast<size_t>(j) * r.srcPitch;
}
uint16_t* BackRow(const BlendRect& r, int j) { return r.dst + static_cast<size_t>(j) * r.dstPitch; }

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

struct Ray {
  int bit, dx, stepX, dy;  // place at step k: (stepX * k, dy * (k + 1)), or (dx * k, 0)
};
// Up, up-left, up-right, down, down-left, down-right, left, right.
constexpr Ray kRays[8] = {{0x40, 0, 0, -1}, {0x20, 0, -1, -1}, {0x80, 0, 1, -1}, {0x02, 0, 0, 1},
                          {0x01, 0, -1, 1}, {0x04, 0, 1, 1},   {0x08, -1, 0, 0}, {0x10, 1, 0, 0}};

}  // namespace

int DrawSoftEdge(int x, int y, int obj, int l, int t, int r, int b) {
  return RunBlend(x, y, obj, l, t, r, b, [](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = SourceRow(rc, j);
      uint16_t* d = BackRow(rc, j);
      for (int i = 0; i < rc.width; ++i) {
        if (s[i] == 0) continue;
        const uint8_t* c = Rgb5(s[i]);
        int sum[3] = {c[0], c[1], c[2]}, n = 1;
        auto take = [&](uint16_t neighbour) {
          const uint8_t* e = Rgb5(neighbour);
          sum[0] += e[0], sum[1] += e[1], sum[2] += e[2], ++n;
        };
        // A neighbour counts where it lies inside the rectangle and its source pixel is 0.
        if (i > 0 && s[i - 1] == 0) take(d[i - 1]);
        if (i + 1 < rc.width && s[i + 1] == 0) take(d[i + 1]);
        if (j > 0 && s[i - rc.srcPitch] == 0) take(d[i - rc.dstPitch]);
        if (j + 1 < rc.height && s[i + rc.srcPitch] == 0) take(d[i + rc.dstPitch]);
        d[i] = n < 2 ? s[i] : Compose5(sum[0] / n, sum[1] / n, sum[2] / n);
      }
    }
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
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = SourceRow(rc, j);
      uint16_t* d = BackRow(rc, j);
      const int j0 = j + box > rc.height ? rc.height - box : j;
      for (int i = 0; i < rc.width; ++i) {
        if (s[i] == 0) continue;
        const int i0 = i + box > rc.width ? rc.width - box : i;
        d[i] = Compose5(sums.Box(0, i0, j0, i0 + box, j0 + box) / area,
                        sums.Box(1, i0, j0, i0 + box, j0 + box) / area,
                        sums.Box(2, i0, j0, i0 + box, j0 + box) / area);
      }
    }
  });
}

int DrawDisplace(int x, int y, float factor, int obj, int l, int t, int r, int b) {
  const int cut = static_cast<int>(31.0f - 31.0f * ClampUnit(factor));
  return RunBlend(x, y, obj, l, t, r, b, [cut](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = SourceRow(rc, j);
      uint16_t* d = BackRow(rc, j);
      for (int i = 0; i < rc.width; ++i) {
        if (s[i] == 0) continue;
        int k = Rgb5(s[i])[0] - cut;
        if (k < 1 || k >= rc.height - j) k = 0;
        d[i] = d[i + static_cast<ptrdiff_t>(k) * rc.dstPitch];  // below: not yet written
      }
    }
  });
}

int DrawGlow(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawSelf,
             int obj, int l, int t, int r, int b) {
  auto shiftOf = [](int v) { return v < 0 ? 0 : v > 5 ? 5 : v; };
  const int shifts[3] = {shiftOf(shiftR), shiftOf(shiftG), shiftOf(shiftB)};
  int rays = 0;
  Ray chosen[8];
  for (const Ray& ray : kRays)
    if (directions & ray.bit) chosen[rays++] = ray;
  return RunBlend(x, y, obj, l, t, r, b, [&](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    const vuPlatform::Rect& in = f.bounds;
    int& position = state.glowNoisePosition;
    if (position < 0 || position >= kNoiseEntries) position = 0;
    uint16_t* back = f.back->pixels.data();
    const int pitch = f.back->pitch;
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = SourceRow(rc, j);
      const int py = f.y + j;
      for (int i = 0; i < rc.width; ++i) {
        if (s[i] == 0) continue;
        const int px = f.x + i;
        if (drawSelf != 0) BackRow(rc, j)[i] = s[i];
        const uint8_t* c = Rgb5(s[i]);
        const int noise = state.noiseTable[position];
        position = position == kNoiseEntries - 1 ? 0 : position + 1;
        int light[3];
        for (int k = 0; k < 3; ++k) {
          const int v = c[k] >> shifts[k];
          light[k] = v < noise ? 0 : v - noise;
        }
        for (int k = 0; k < 31; ++k) {
          for (int& v : light)
            if (v != 0) --v;
          if (light[0] + light[1] + light[2] == 0) break;
          for (int ri = 0; ri < rays; ++ri) {
            const Ray& ray = chosen[ri];
            const int qx = px + (ray.dy == 0 ? ray.dx * k : ray.stepX * k);
            const int qy = py + ray.dy * (k + 1);
            if (qx < in.left || qx >= in.right || qy < in.top || qy >= in.bottom) continue;
            uint16_t& q = back[static_cast<size_t>(qy) * pitch + qx];
            const uint8_t* e = Rgb5(q);
            const int sr = e[0] + light[0], sg = e[1] + light[1], sb = e[2] + light[2];
            q = Compose5(sr < 31 ? sr : 31, sg < 31 ? sg : 31, sb < 31 ? sb : 31);
          }
        }
      }
    }
  });
}

}  // namespace vuDraw
