// DrawGlow: light rays from every opaque source pixel, up to 31 pixels long in up to eight
// directions, each adding its fading light to the back buffer with every five-bit field
// limited to 31. Limited additions can be summed in any order, so the light is gathered in a
// scratch sum per place and added to the back buffer once at the end; only a source pixel
// drawn over its place (drawSelf) is an event in the frame's order: it drops the light that
// place had gathered so far, as drawing over it would.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/blend/blend.h"
#include "draw/blend/blend_frame.h"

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

  // A back-buffer pixel's five-bit fields, read through pixelToRgb5.
  static uint32_t Spread(uint16_t p) {
    const uint8_t* c = Rgb5(p);
    return uint32_t{c[0]} << 20 | uint32_t{c[1]} << 10 | c[2];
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

// Eight neighbouring source pixels at once: at step k their rays light eight neighbouring
// places, whichever the direction, so one vector of sums takes the light of all eight.
constexpr int kLanes = 8;
typedef uint32_t Words __attribute__((vector_size(kLanes * 4)));

// The gathered sums reach this far past the rectangle on every side (rays are at most 31
// steps long), and a little more on the right for the last group of a row. Places outside
// the bounds are lit there too, but never reach the back buffer.
constexpr int kMargin = 32;
constexpr int kTail = kLanes;

// Words are passed between functions that are always inlined into the clones, so no vector
// crosses a call: GCC's notes on the calling convention for such vectors do not apply.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

__attribute__((always_inline)) inline Words AddLimitedWords(const Words& a, const Words& b) {
  const Words sum = a + b;
  const Words carries = sum & kCarries;
  return (sum | (carries - (carries >> 5))) & kFields;
}

// The light of step k: max(0, start - (k + 1)) in every field, for one word or a vector of
// them. A carry bit set above each field first keeps a field that goes below 0 from
// borrowing from the next one.
template <typename W>
__attribute__((always_inline)) inline W StepLight(const W& start, int k) {
  const uint32_t step = static_cast<uint32_t>(k + 1) * (1u << 20 | 1u << 10 | 1u);
  const W t = (start | kCarries) - step;
  const W kept = t & kCarries;
  return t & (kept - (kept >> 5));
}

struct GlowRow {
  const uint32_t* starts;  // spread start fields of the row's source pixels (0: none)
  int width;               // pixels in the row, padded with 0 to a whole group
  int steps;               // the longest ray of the row
};

// Adds the light of one row of source pixels to the places its rays reach. `at` is the sums
// place of the row's first pixel; the rays to the left and right go to `left` and `right`
// instead when they are given (the same places in rows of their own).
__attribute__((always_inline)) inline void LightRowBody(const GlowRow& row, const Ray* const* rays,
                                                        int rayCount, uint32_t* at, ptrdiff_t pitch,
                                                        uint32_t* left, uint32_t* right) {
  uint32_t* first[8];  // each ray's place at step 0 from the row's first pixel
  ptrdiff_t delta[8];  // and how far one step moves it
  for (int ri = 0; ri < rayCount; ++ri) {
    const Ray& ray = *rays[ri];
    uint32_t* base = at;
    if (ray.sy == 0 && ray.sx < 0 && left != nullptr) base = left;
    if (ray.sy == 0 && ray.sx > 0 && right != nullptr) base = right;
    first[ri] = base + static_cast<ptrdiff_t>(ray.sy) * pitch;
    delta[ri] = static_cast<ptrdiff_t>(ray.sy) * pitch + ray.sx;
  }
  for (int i = 0; i < row.width; i += kLanes) {
    Words start;
    std::memcpy(&start, row.starts + i, sizeof start);
    uint32_t any = 0;
    for (int lane = 0; lane < kLanes; ++lane) any |= start[lane];
    if (any == 0) continue;
    for (int k = 0; k < row.steps; ++k) {
      const Words light = StepLight(start, k);
      for (int ri = 0; ri < rayCount; ++ri) {
        uint32_t* q = first[ri] + i + delta[ri] * k;
        Words sums;
        std::memcpy(&sums, q, sizeof sums);
        sums = AddLimitedWords(sums, light);
        std::memcpy(q, &sums, sizeof sums);
      }
    }
  }
}

// The walk for each processor: the blend kernels' choice picks one, so both can be checked.
void LightRowBase(const GlowRow& row, const Ray* const* rays, int rayCount, uint32_t* at,
                  ptrdiff_t pitch, uint32_t* left, uint32_t* right) {
  LightRowBody(row, rays, rayCount, at, pitch, left, right);
}
#if defined(__x86_64__)
__attribute__((target("avx2"))) void LightRowWide(const GlowRow& row, const Ray* const* rays,
                                                  int rayCount, uint32_t* at, ptrdiff_t pitch,
                                                  uint32_t* left, uint32_t* right) {
  LightRowBody(row, rays, rayCount, at, pitch, left, right);
}
#endif

using LightRowFn = void (*)(const GlowRow&, const Ray* const*, int, uint32_t*, ptrdiff_t, uint32_t*,
                            uint32_t*);
LightRowFn ActiveLightRow() {
#if defined(__x86_64__)
  const BlendKernel* wide = BlendKernelSet(1);
  if (wide != nullptr && ActiveBlendKernel(kBlendHalf) == wide[kBlendHalf]) return LightRowWide;
#endif
  return LightRowBase;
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
    // Sums for the rectangle and the margin around it; kept between calls, so a frame
    // allocates nothing once it has run.
    const int pitch = rc.width + 2 * kMargin + kTail;
    const int rows = rc.height + 2 * kMargin;
    static std::vector<uint32_t> gathered, starts, left, right;
    gathered.assign(static_cast<size_t>(pitch) * rows, 0);
    const int padded = (rc.width + kLanes - 1) / kLanes * kLanes;
    starts.assign(padded, 0);
    left.resize(pitch), right.resize(pitch);
    const LightRowFn LightRow = ActiveLightRow();
    for (int j = 0; j < rc.height; ++j) {
      const uint16_t* s = rc.src + static_cast<size_t>(j) * rc.srcPitch;
      uint16_t* d = rc.dst + static_cast<size_t>(j) * rc.dstPitch;
      uint32_t* line = gathered.data() + static_cast<size_t>(j + kMargin) * pitch;
      uint32_t* sums = line + kMargin;
      // The row's source pixels in the frame's order: what each draws over its place, and
      // the noise each reads.
      int steps = 0;
      bool drewSelf = false;
      for (int i = 0; i < rc.width; ++i) {
        starts[i] = 0;
        if (s[i] == 0) continue;
        if (drawSelf != 0) d[i] = s[i], drewSelf = true;
        const uint8_t* c = Rgb5(s[i]);
        const int noise = state.noiseTable[position];
        position = position == kNoiseEntries - 1 ? 0 : position + 1;
        uint32_t word = 0;
        for (int k = 0; k < 3; ++k) {
          const int v = c[k] >> shifts[k];
          const int start = v < noise ? 0 : v - noise;
          word = word << 10 | static_cast<uint32_t>(start);
          // Step k lights max(0, field - (k + 1)); the ray ends where all three reach 0.
          if (start - 1 > steps) steps = start - 1;
        }
        starts[i] = word;
      }
      const GlowRow row{starts.data(), padded, steps};
      if (!drewSelf) {
        if (steps > 0) LightRow(row, glow.rays, glow.rayCount, sums, pitch, nullptr, nullptr);
        continue;
      }
      // A pixel drawn over its place drops the light gathered there before it: that of the
      // rows above, and of the rays to the right of pixels to its left in this row. Its own
      // rays and the rays to the left of later pixels come after, and are kept.
      std::fill(left.begin(), left.end(), 0u);
      std::fill(right.begin(), right.end(), 0u);
      LightRow(row, glow.rays, glow.rayCount, sums, pitch, left.data() + kMargin,
               right.data() + kMargin);
      bool rightRay = false;  // whose first step lights the pixel's own place
      for (int ri = 0; ri < glow.rayCount; ++ri)
        if (glow.rays[ri]->sx > 0 && glow.rays[ri]->sy == 0) rightRay = true;
      for (int i = 0; i < pitch; ++i) {
        const int at = i - kMargin;  // the place's column within the rectangle
        if (at >= 0 && at < rc.width && s[at] != 0) {
          const uint32_t own = rightRay ? StepLight(starts[at], 0) : 0u;
          line[i] = Glow::AddLimited(left[i], own);
        } else {
          line[i] = Glow::AddLimited(line[i], Glow::AddLimited(left[i], right[i]));
        }
      }
    }
    // Old fields plus the light, each limited to 31, within the bounds: the same as adding
    // ray by ray.
    const vuPlatform::Rect& in = f.bounds;
    const int x0 = f.x - kMargin, y0 = f.y - kMargin;
    const int left0 = x0 > in.left ? x0 : in.left, top0 = y0 > in.top ? y0 : in.top;
    const int right0 = x0 + pitch < in.right ? x0 + pitch : in.right;
    const int bottom0 = y0 + rows < in.bottom ? y0 + rows : in.bottom;
    for (int py = top0; py < bottom0; ++py) {
      const uint32_t* sums = gathered.data() + static_cast<size_t>(py - y0) * pitch + (left0 - x0);
      uint16_t* out = f.back->Row(py) + left0;
      for (int i = 0; i < right0 - left0; ++i)
        if (sums[i] != 0) out[i] = glow.Compose(Glow::AddLimited(glow.Spread(out[i]), sums[i]));
    }
  });
}

}  // namespace vuDraw
