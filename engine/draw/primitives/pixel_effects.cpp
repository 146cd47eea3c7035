// Smoke, softening, enlargement through the Buffer sprite and the circular mosaic, each on the
// back buffer's locked pixels, walking rows top to bottom and pixels left to right.
#include "draw/primitives/pixel_effects.h"

#include <algorithm>
#include <vector>

#include "base/system.h"
#include "draw/primitives/area.h"
#include "draw/draw.h"

namespace vuDraw {

bool CutArea(int x, int y, int w, int h, int width, int height, Area* out) {
  const int64_t l = std::max<int64_t>(x, 0), t = std::max<int64_t>(y, 0);
  const int64_t r = std::min<int64_t>(int64_t(x) + w, width);
  const int64_t b = std::min<int64_t>(int64_t(y) + h, height);
  if (r <= l || b <= t) return false;
  *out = {int(l), int(t), int(r - l), int(b - t)};
  return true;
}

LockedBack::LockedBack() {
  if (!state.pixelToRgb5 || !state.noiseTable) return;
  Surface* s = state.backBuffer.get();
  if (LockSurface(s) != nullptr) surface_ = s;
}

LockedBack::~LockedBack() {
  if (surface_ != nullptr) UnlockSurface(surface_);
}

void AdvanceNoise(NoiseWalk* walk) {
  if (walk->position >= kNoiseEntries - 1)
    walk->position = vuSystem::Rand() % 1000;
  else
    ++walk->position;
}

namespace {

// Four neighbours averaged per five-bit component; a flagged component then drops by one
// unless it is already 0. Components are spread ten bits apart in one word, so the four sums
// and the shift happen once for all three; a pixel with bits outside the format's fields
// reads as black, as the component table has it.
struct Averager {
  uint16_t shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  uint16_t outside = 0;
  uint32_t fadeMask = 0;  // bit 10 * field set for each fading field

  explicit Averager(const Surface& s, const int fade[3]) {
    outside = static_cast<uint16_t>(~(s.format.redMask | s.format.greenMask | s.format.blueMask));
    for (int f = 0; f < 3; ++f)
      if (fade[f] != 0) fadeMask |= 1u << (10 * (2 - f));
  }
  uint32_t Spread(uint16_t p) const {
    if ((p & outside) != 0) return 0;
    return ((p >> shifts[0]) & 31u) << 20 | ((p >> shifts[1]) & 31u) << 10 |
           ((p >> shifts[2]) & 31u);
  }
  // The average of four spread pixels, spread.
  uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    uint32_t v = ((a + b + c + d) >> 2) & 0x1F07C1Fu;
    if (fadeMask != 0) {
      // Each fading field that is not 0 loses one.
      const uint32_t nonZero = (v + 0x1F07C1Fu) & 0x2008020u;  // a field's bit 5: above 0
      v -= (nonZero >> 5) & fadeMask;
    }
    return v;
  }
  uint16_t Pixel(uint32_t v) const {
    return static_cast<uint16_t>((v >> 20 & 31u) << shifts[0] | (v >> 10 & 31u) << shifts[1] |
                                 (v & 31u) << shifts[2]);
  }
  uint16_t operator()(uint16_t a, uint16_t b, uint16_t c, uint16_t d) const {
    return Pixel(Average(Spread(a), Spread(b), Spread(c), Spread(d)));
  }
};

int RunSmoke(NoiseWalk* walk, const int fade[3], int x, int y, int w, int h) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  // The walk reads one row below the area, so that row must be on the surface too.
  Area a;
  if (!CutArea(x, y, w, h, s.width, s.height - 1, &a)) return 1;
  const Averager average(s, fade);
  const uint8_t* noise = state.noiseTable.get();
  for (int j = 1; j <= a.h - 2; ++j) {
    uint16_t* q = s.Row(a.y + j) + a.x;
    const uint16_t* p = s.Row(a.y + j + 1) + a.x;
    const uint16_t* below = s.Row(a.y + j + 2) + a.x;
    for (int i = 1; i <= a.w - 2; ++i) {
      if (++walk->counter >= noise[walk->position]) {
        q[i] = p[i];
        walk->counter = 0;
        AdvanceNoise(walk);
      } else {
        q[i] = average(p[i - 1], p[i + 1], q[i], below[i]);
      }
    }
  }
  return 1;
}

int RunSoften(const int fade[3], int x, int y, int w, int h) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  Area a;
  if (!CutArea(x, y, w, h, s.width, s.height, &a)) return 1;
  if (a.w < 3 || a.h < 3) return 1;
  const Averager average(s, fade);
  // Three rows in spread form: the row above (already softened), this one, the one below.
  static std::vector<uint32_t> rows;
  if (rows.size() < 3 * static_cast<size_t>(a.w)) rows.resize(3 * static_cast<size_t>(a.w));
  uint32_t* up = rows.data();
  uint32_t* here = up + a.w;
  uint32_t* down = here + a.w;
  for (int i = 0; i < a.w; ++i) up[i] = average.Spread(s.Row(a.y)[a.x + i]);
  for (int i = 0; i < a.w; ++i) here[i] = average.Spread(s.Row(a.y + 1)[a.x + i]);
  for (int j = 1; j <= a.h - 2; ++j) {
    const uint16_t* below = s.Row(a.y + j + 1) + a.x;
    for (int i = 0; i < a.w; ++i) down[i] = average.Spread(below[i]);
    uint16_t* row = s.Row(a.y + j) + a.x;
    // The left neighbour is the pixel just written, kept in spread form.
    uint32_t left = here[0];
    for (int i = 1; i <= a.w - 2; ++i) {
      left = average.Average(left, here[i + 1], up[i], down[i]);
      row[i] = average.Pixel(left);
      here[i] = left;
    }
    uint32_t* spare = up;
    up = here;
    here = down;
    down = spare;
  }
  return 1;
}

// Enlarges by scale into the Buffer sprite (written is the side of the written corner of each
// block), then copies the enlargement opaquely to the area's place.
int Zoom(int x, int y, int w, int h, int scale, int written) {
  Surface* buffer = ObjectSurface(0);
  if (LockSurface(buffer) == nullptr) return 0;
  Surface* backSurface = state.backBuffer.get();
  if (LockSurface(backSurface) == nullptr) {
    UnlockSurface(buffer);
    return 0;
  }
  Area a;
  const bool any = CutArea(x, y, w, h, backSurface->width, backSurface->height, &a);
  // The enlargement must fit the Buffer sprite.
  a.w = std::min(a.w, buffer->width / scale);
  a.h = std::min(a.h, buffer->height / scale);
  const bool draw = any && a.w > 0 && a.h > 0;
  if (draw) {
    for (int j = 0; j < a.h; ++j) {
      const uint16_t* from = backSurface->Row(a.y + j) + a.x;
      for (int v = 0; v < written; ++v) {
        uint16_t* to = buffer->Row(j * scale + v);
        for (int i = 0; i < a.w; ++i)
          std::fill(to + i * scale, to + i * scale + written, from[i]);
      }
    }
  }
  UnlockSurface(backSurface);
  UnlockSurface(buffer);
  if (draw) DrawOpaque(a.x, a.y, 0, 0, 0, scale * a.w, scale * a.h);
  return 1;
}

}  // namespace

int Smoke(int x, int y, int w, int h) {
  const int fade[3] = {0, 0, 0};
  return RunSmoke(&state.smokeWalk, fade, x, y, w, h);
}

int SmokeFade(int fadeR, int fadeG, int fadeB, int x, int y, int w, int h) {
  const int fade[3] = {fadeR, fadeG, fadeB};
  return RunSmoke(&state.smokeFadeWalk, fade, x, y, w, h);
}

int SoftenArea(int x, int y, int w, int h) {
  const int fade[3] = {0, 0, 0};
  return RunSoften(fade, x, y, w, h);
}

int SoftenAreaFade(int fadeR, int fadeG, int fadeB, int x, int y, int w, int h) {
  const int fade[3] = {fadeR, fadeG, fadeB};
  return RunSoften(fade, x, y, w, h);
}

int ZoomArea2(int x, int y, int w, int h, int sparse) {
  return Zoom(x, y, w, h, 2, sparse != 0 ? 1 : 2);
}

int ZoomArea4(int x, int y, int w, int h, int sparse) {
  return Zoom(x, y, w, h, 4, sparse != 0 ? 2 : 4);
}

int CircleMosaic(int cx, int cy, int radius, int block) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  if (block < 1) return 1;
  const int64_t width = std::min(state.screenWidth, s.width);
  const int64_t height = std::min(state.screenHeight, s.height);
  const int64_t u0 = std::max<int64_t>(-int64_t(radius), -int64_t(cx));
  const int64_t u1 = std::min<int64_t>(radius, width - cx);
  const int64_t v0 = std::max<int64_t>(-int64_t(radius), -int64_t(cy));
  const int64_t v1 = std::min<int64_t>(radius, height - cy);
  // (int)sqrt(d) < radius exactly when d < radius squared.
  const int64_t r2 = int64_t(radius) * radius;
  for (int64_t by = v0; by < v1; by += block) {
    const int64_t bh = cy + by + block >= height ? height - cy - by : block;
    for (int64_t bx = u0; bx < u1; bx += block) {
      const int64_t bw = cx + bx + block >= width ? width - cx - bx : block;
      const uint16_t colour = s.Row(int(cy + by))[cx + bx];
      for (int64_t v = by; v < by + bh; ++v) {
        uint16_t* row = s.Row(int(cy + v));
        for (int64_t u = bx; u < bx + bw; ++u)
          if (u * u + v * v < r2) row[cx + u] = colour;
      }
    }
  }
  return 1;
}

}  // namespace vuDraw
