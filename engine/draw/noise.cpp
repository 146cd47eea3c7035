// Added noise: each pixel's five-bit components brightened by the next noise table entry
// (shifted), saturating at 31. The table is read in runs up to its end, and each run is worked
// eight pixels at a time with vector arithmetic on the components.
#include <algorithm>
#include <cstring>

#include "draw/area.h"
#include "draw/draw.h"

namespace vuDraw {
namespace {

typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(8)));

// The five-bit components of a pixel lie at the 5-bit shifts (the top five bits of each field);
// a pixel with bits outside the format's fields reads as black, as the component table has it.
struct NoiseShape {
  uint16_t shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  uint16_t outside = 0;
  uint16_t apply[3] = {0xFFFF, 0xFFFF, 0xFFFF};  // all ones where the component gets noise
  int shift = 0;
};

template <typename V>
V Component(V p, V n, const NoiseShape& k, int f) {
  V c = (p >> k.shifts[f]) & 31;
  c = c + (n & k.apply[f]);
  const V over = static_cast<V>(c > 31);
  return static_cast<V>((c & ~over) | (31 & over)) << k.shifts[f];
}

void NoiseRun(uint16_t* p, const uint8_t* noise, int count, const NoiseShape& k) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    Lanes px;
    Bytes nb;
    std::memcpy(&px, p + i, sizeof px);
    std::memcpy(&nb, noise + i, sizeof nb);
    const Lanes n = __builtin_convertvector(nb, Lanes) << k.shift;
    px &= ~static_cast<Lanes>((px & k.outside) != 0);
    const Lanes out = Component(px, n, k, 0) | Component(px, n, k, 1) | Component(px, n, k, 2);
    std::memcpy(p + i, &out, sizeof out);
  }
  for (; i < count; ++i) {
    uint16_t v = p[i];
    if ((v & k.outside) != 0) v = 0;
    uint16_t out = 0;
    for (int f = 0; f < 3; ++f) {
      int c = ((v >> k.shifts[f]) & 31) + ((noise[i] << k.shift) & k.apply[f]);
      out = static_cast<uint16_t>(out | std::min(c, 31) << k.shifts[f]);
    }
    p[i] = out;
  }
}

int Noise(NoiseWalk* walk, const int flags[3], int shift, int x, int y, int w, int h) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  Area a;
  if (!CutArea(x, y, w, h, s.width, s.height, &a)) return 1;
  NoiseShape k;
  k.outside = static_cast<uint16_t>(~(s.format.redMask | s.format.greenMask | s.format.blueMask));
  for (int f = 0; f < 3; ++f) k.apply[f] = flags[f] != 0 ? 0xFFFF : 0;
  // Noise of 1 or 2 shifted by 5 or more saturates every component, as any larger shift does; a
  // negative shift adds the noise unshifted.
  k.shift = std::clamp(shift, 0, 5);
  const uint8_t* noise = state.noiseTable.get();
  for (int j = 0; j < a.h; ++j) {
    uint16_t* row = s.Row(a.y + j) + a.x;
    for (int left = a.w; left > 0;) {
      const int run = std::min(left, kNoiseEntries - walk->position);
      NoiseRun(row, noise + walk->position, run, k);
      row += run;
      left -= run;
      walk->position += run - 1;
      AdvanceNoise(walk);
    }
  }
  return 1;
}

}  // namespace

int AddNoise(int shift, int x, int y, int w, int h) {
  const int all[3] = {1, 1, 1};
  return Noise(&state.noiseWalk, all, shift, x, y, w, h);
}

int AddNoiseRGB(int addR, int addG, int addB, int shift, int x, int y, int w, int h) {
  const int flags[3] = {addR, addG, addB};
  return Noise(&state.noiseRgbWalk, flags, shift, x, y, w, h);
}

}  // namespace vuDraw
