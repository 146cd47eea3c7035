// DrawGlow: light rays from every opaque source pixel, up to 31 pixels long in up to eight
// directions, each adding its fading light to the back buffer with every five-bit field
// limited to 31. Limited additions can be summed in any order, so the light is gathered in a
// scratch sum per place and added to the back buffer once at the end; only a source pixel
// drawn over its place (drawSelf) is an event in the frame's order: it drops the light that
// place had gathered so far, as drawing over it would.
#include <cstdint>
#include <vector>

#include "draw/blend.h"
#include "draw/blend_frame.h"

namespace vuDraw {
namespace {

// Five-bit fields spread into one word, ten bits apart (red at 20, green at 10, blue at 0),
// so one addition lights all three and the carries into bit 5 of each slot mark the fields
// that passed 31.
constexpr uint32_t kFields = 31u << 20 | 31u << 10 | 31u;
constexpr uint32_t kCarries = 32u << 20 | 32u << 10 | 32u;

struct Ray {
  int bit;
  int sx, sy;  // the place at step k: (sx * k, sy * (k + 1)), or (sx * k, 0) when sy is 0
};
// Up, up-left, up-right, down, down-left, down-right, left, right.
constexpr Ray kRays[8] = {{0x40, 0, -1}, {0x20, -1, -1}, {0x80, 1, -1}, {0x02, 0, 1},
                          {0x01, -1, 1}, {0x04, 1, 1},   {0x08, -1, 0}, {0x10, 1, 0}};

struct Glow {
  uint16_t shift5[3];
  const Ray* rays[8];
  int rayCount = 0;

  uint32_t Spread(uint16_t p) const {
    return ((p >> shift5[0]) & 31u) << 20 | ((p >> shift5[1]) & 31u) << 10 |
           ((p >> shift5[2]) & 31u);
  }
  uint16_t Compose(uint32_t w) const {
    return static_cast<uint16_t>(((w >> 20) & 31u) << shift5[0] | ((w >> 10) & 31u) << shift5[1] |
                                 (w & 31u) << shift5[2]);
  }
  static uint32_t AddLimited(uint32_t a, uint32_t b) {
    uint32_t sum = a + b;
    const uint32_t carries = sum & kCarries;
    return (sum | (carries - (carries >> 5))) & kFields;
  }
};

// How many of the ray's first `steps` places lie within bounds, from (px, py); the places of
// a ray move away monotonically, so they are the first ones.
int StepsInside(const Ray& ray, int px, int py, const vuPlatform::Rect& in, int steps) {
  int last = steps - 1;  // the last step k that may be taken
  auto limit = [&last](int k) {
    if (k < last) last = k;
  };
  if (ray.sx < 0) limit(px - in.left);
  if (ray.sx > 0) limit(in.right - 1 - px);
  if (ray.sy < 0) limit(py - in.top - 1);
  if (ray.sy > 0) limit(in.bottom - 2 - py);
  return last + 1 > 0 ? last + 1 : 0;
}

}  // namespace

int DrawGlow(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawSelf,
             int obj, int l, int t, int r, int b) {
  auto shiftOf = [](int v) { return v < 0 ? 0 : v > 5 ? 5 : v; };
  const int shifts[3] = {shiftOf(shiftR), shiftOf(shiftG), shiftOf(shiftB)};
  Glow glow{{state.red5Shift, state.green5Shift, state.blue5Shift}, {}, 0};
  for (const Ray& ray : kRays)
    if (directions & ray.bit) glow.rays[glow.rayCount++] = &ray;
  return RunBlend(x, y, obj, l, t, r, b, [&](const BlendFrame& f) {
    const BlendRect& rc = f.rect;
    int& position = state.glowNoisePosition;
    if (position < 0 || position >= kNoiseEntries) position = 0;
    // The places rays can reach: the rectangle and 31 pixels around it, within bounds. Kept
    // between calls, so a frame allocates nothing once it has run.
    const vuPlatform::Rect& in = f.bounds;
    const int left = f.x - 31 > in.left ? f.x - 31 : in.left;
    const int top = f.y - 31 > in.top ? f.y - 31 : in.top;
    const int right = f.x + rc.width + 31 < in.right ? f.x + rc.width + 31 : in.right;
    const int bottom = f.y + rc.height + 31 < in.bottom ? f.y + rc.height + 31 : in.bottom;
    const int pitch = right - left;
    static std::vector<uint32_t> gathered;
    gathered.assign(static_cast<size_t>(pitch) * (bottom - top), 0);
    uint32_t light[31];
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = rc.src + static_cast<size_t>(j) * rc.srcPitch;
      uint16_t* d = rc.dst + static_cast<size_t>(j) * rc.dstPitch;
      uint32_t* sums = gathered.data() + static_cast<size_t>(f.y + j - top) * pitch + (f.x - left);
      for (int i = 0; i < rc.width; ++i) {
        if (s[i] == 0) continue;
        if (drawSelf != 0) d[i] = s[i], sums[i] = 0;
        const uint8_t* c = Rgb5(s[i]);
        const int noise = state.noiseTable[position];
        position = position == kNoiseEntries - 1 ? 0 : position + 1;
        int start[3];
        for (int k = 0; k < 3; ++k) {
          const int v = c[k] >> shifts[k];
          start[k] = v < noise ? 0 : v - noise;
        }
        // Step k lights max(0, field - (k + 1)); the ray ends where all three reach 0.
        int steps = 0;
        for (int k = 0; k < 3; ++k)
          if (start[k] - 1 > steps) steps = start[k] - 1;
        if (steps > 31) steps = 31;
        for (int k = 0; k < steps; ++k) {
          auto at = [k](int v) { return static_cast<uint32_t>(v > k + 1 ? v - (k + 1) : 0); };
          light[k] = at(start[0]) << 20 | at(start[1]) << 10 | at(start[2]);
        }
        // Every light has a field above 0, so a place with a sum of 0 got none.
        const int px = f.x + i, py = f.y + j;
        for (int ri = 0; ri < glow.rayCount; ++ri) {
          const Ray& ray = *glow.rays[ri];
          const int count = StepsInside(ray, px, py, in, steps);
          const ptrdiff_t delta = static_cast<ptrdiff_t>(ray.sy) * pitch + ray.sx;
          uint32_t* q = sums + i + static_cast<ptrdiff_t>(ray.sy) * pitch;
          for (int k = 0; k < count; ++k, q += delta) *q = Glow::AddLimited(*q, light[k]);
        }
      }
    }
    // Old fields plus the light, each limited to 31: the same as adding ray by ray.
    for (int py = top; py < bottom; ++py) {
      const uint32_t* sums = gathered.data() + static_cast<size_t>(py - top) * pitch;
      uint16_t* row = f.back->Row(py) + left;
      for (int i = 0; i < pitch; ++i)
        if (sums[i] != 0) row[i] = glow.Compose(Glow::AddLimited(glow.Spread(row[i]), sums[i]));
    }
  });
}

}  // namespace vuDraw
