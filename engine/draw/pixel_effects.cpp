// Smoke, softening, enlargement through the Buffer sprite and the circular mosaic, each on the
// back buffer's locked pixels, walking rows top to bottom and pixels left to right.
#include "draw/pixel_effects.h"

#include <algorithm>

#include "base/system.h"
#include "draw/area.h"
#include "draw/draw.h"

namespace vuDraw {

// The sums are made in 64 bits, so x + w cannot overflow. With x = -10, w = 30 and width = 640 the
// cut runs from 0 to 20, giving x = 0 and w = 20. A zero or negative w or h counts as nothing
// left, and *out then keeps its old value, which Zoom relies on.
bool CutArea(int x, int y, int w, int h, int width, int height, Area* out) {
  const int64_t l = std::max<int64_t>(x, 0), t = std::max<int64_t>(y, 0);
  const int64_t r = std::min<int64_t>(int64_t(x) + w, width);
  const int64_t b = std::min<int64_t>(int64_t(y) + h, height);
  if (r <= l || b <= t) return false;
  *out = {int(l), int(t), int(r - l), int(b - t)};
  return true;
}

LockedBack::LockedBack() {
  // Returning before the lock leaves surface_ null, so the destructor unlocks only what was really
  // locked.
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
// unless it is already 0.
struct Averager {
  const uint8_t (*rgb)[3] = state.pixelToRgb5.get();
  uint16_t shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  int fade[3] = {0, 0, 0};

  uint16_t operator()(uint16_t a, uint16_t b, uint16_t c, uint16_t d) const {
    const uint8_t *pa = rgb[a], *pb = rgb[b], *pc = rgb[c], *pd = rgb[d];
    uint16_t out = 0;
    for (int f = 0; f < 3; ++f) {
      // Four components of at most 31 sum to 124, so the result fits five bits again. The shift
      // rounds down: 31, 31, 30 and 30 sum to 122 and give 30, or 29 with the fade flag set.
      int v = (pa[f] + pb[f] + pc[f] + pd[f]) >> 2;
      if (fade[f] != 0 && v > 0) --v;
      out = static_cast<uint16_t>(out | v << shifts[f]);
    }
    return out;
  }
};

int RunSmoke(NoiseWalk* walk, const int fade[3], int x, int y, int w, int h) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  // The walk reads one row below the area, so that row must be on the surface too.
  Area a;
  if (!CutArea(x, y, w, h, s.width, s.height - 1, &a)) return 1;
  Averager average;
  std::copy(fade, fade + 3, average.fade);
  const uint8_t* noise = state.noiseTable.get();
  // Each result goes one row above the pixel it is centred on, so the picture rises by a row per
  // call. Going top to bottom, p and below are still unwritten in this pass, and no copy of the
  // area is needed.
  for (int j = 1; j <= a.h - 2; ++j) {
    uint16_t* q = s.Row(a.y + j) + a.x;
    const uint16_t* p = s.Row(a.y + j + 1) + a.x;
    const uint16_t* below = s.Row(a.y + j + 2) + a.x;
    for (int i = 1; i <= a.w - 2; ++i) {
      // The noise entry says how many pixels pass until one is copied up unaveraged and unfaded:
      // an entry of 3 averages two and copies the third. Counter and position live in the caller's
      // walk, so the pattern runs on across rows and calls.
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
  Averager average;
  std::copy(fade, fade + 3, average.fade);
  for (int j = 1; j <= a.h - 2; ++j) {
    const uint16_t* above = s.Row(a.y + j - 1) + a.x;
    uint16_t* row = s.Row(a.y + j) + a.x;
    const uint16_t* below = s.Row(a.y + j + 1) + a.x;
    // This works in place: the left and upper neighbours are already softened, the right and lower
    // ones are not, so the loop order shapes the result. The area's outermost rows and columns are
    // only read, which keeps every neighbour on the surface.
    for (int i = 1; i <= a.w - 2; ++i)
      row[i] = average(row[i - 1], row[i + 1], above[i], below[i]);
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
  // When nothing is left, a stays all zero and the limits below keep it so.
  const bool any = CutArea(x, y, w, h, backSurface->width, backSurface->height, &a);
  // The enlargement must fit the Buffer sprite.
  a.w = std::min(a.w, buffer->width / scale);
  a.h = std::min(a.h, buffer->height / scale);
  const bool draw = any && a.w > 0 && a.h > 0;
  if (draw) {
    for (int j = 0; j < a.h; ++j) {
      const uint16_t* from = backSurface->Row(a.y + j) + a.x;
      // When written is less than scale, the other pixels of each block keep what the Buffer
      // sprite held before, and the opaque copy shows them too.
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
  // The fade values act as flags, so 5 darkens no more than 1. This walk is separate from Smoke's,
  // so neither effect disturbs the other's pattern.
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
  // A step of 0 would never end the loops below.
  if (block < 1) return 1;
  const int64_t width = std::min(state.screenWidth, s.width);
  const int64_t height = std::min(state.screenHeight, s.height);
  // u and v are offsets from the centre, cut so that cx + u and cy + v stay on the screen. A zero
  // or negative radius leaves the ranges empty.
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
      // The block takes the colour of its top-left pixel, even where that lies outside the circle.
      // Blocks do not overlap, so this pixel is still unchanged.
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
