// The ripple and the edge smear. Both clip their rectangle as the blend blitters do (against
// clipRect, moving the source's top-left corner with the destination), then lock and walk it.
// Every write is kept inside the back buffer, and a source pixel outside the draw object is
// never read: where one would be drawn nothing is written.
#include <cmath>
#include <cstdint>

#include "draw/geometry/geometry_frame.h"
#include "draw/geometry/geometry_math.h"
#include "draw/geometry/rotate.h"

namespace vuDraw {
namespace {

// A source rectangle at (x, y) after clipping: the destination's top-left, the source's
// top-left, and the size that remains.
struct Clipped {
  int64_t x = 0, y = 0;
  int64_t srcLeft = 0, srcTop = 0;
  int64_t W = 0, H = 0;
};

// false when W or H fell below 0 (the caller returns 1).
bool ClipFrame(int x, int y, int64_t srcLeft, int64_t srcTop, int64_t srcRight, int64_t srcBottom,
               Clipped* c) {
  const vuPlatform::Rect& clip = state.clipRect;
  *c = {x, y, srcLeft, srcTop, srcRight - srcLeft, srcBottom - srcTop};
  if (c->x + c->W > clip.right) c->W = clip.right - c->x;
  if (c->y + c->H > clip.bottom) c->H = clip.bottom - c->y;
  if (c->x < clip.left) {
    c->srcLeft += clip.left - c->x;
    c->W -= clip.left - c->x;
    c->x = clip.left;
  }
  if (c->y < clip.top) {
    c->srcTop += clip.top - c->y;
    c->H -= clip.top - c->y;
    c->y = clip.top;
  }
  return c->W >= 0 && c->H >= 0;
}

// Pixel (x, y) of a surface, or -1 outside it.
int Read(const Surface& s, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return -1;
  return s.Row(static_cast<int>(y))[x];
}

void Write(Surface& s, int64_t x, int64_t y, int p) {
  if (p < 0 || x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  s.Row(static_cast<int>(y))[x] = static_cast<uint16_t>(p);
}

void WriteKeyed(Surface& s, int64_t x, int64_t y, int p) {
  if (p != 0) Write(s, x, y, p);
}

}  // namespace

int DrawRipple(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
               int obj, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  Clipped c;
  if (!ClipFrame(x, y, srcLeft, srcTop, srcRight, srcBottom, &c)) return 1;
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  if (step < 1) return 1;  // the walk would never leave its first pixel
  const Surface& src = lock.src();
  Surface& dst = lock.dst();
  const vuPlatform::Rect& clip = state.clipRect;
  // Normalised -1..1 across the rectangle as clipped at the left and top.
  const double toNy = 2.0 / static_cast<double>(int64_t{srcBottom} - c.srcTop);
  const double toNx = 2.0 / static_cast<double>(int64_t{srcRight} - c.srcLeft);
  for (int64_t j = 0; j < c.H; j += step) {
    const double ny = toNy * static_cast<double>(j) - 1;
    for (int64_t i = 0; i < c.W; i += step) {
      const double nx = toNx * static_cast<double>(i) - 1;
      const double E = std::exp(ny * ny - nx * nx);
      const double Q = std::cos(std::sqrt(nx * nx + ny * ny) * frequency);
      const double R = (Q * E + 1) * amplitude / 2 + static_cast<double>(j);
      int dx = 0, dy = 0;
      if (!geometry::TruncToInt((static_cast<float>(i) + static_cast<float>(j) * shear) * scale,
                                &dx) ||
          !geometry::TruncToInt(R * scale, &dy))
        continue;
      const int64_t tx = c.x + dx, ty = c.y + dy;
      if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) continue;
      // Written whatever its value, 0 included.
      Write(dst, tx, ty, Read(src, c.srcLeft + i, c.srcTop + j));
    }
  }
  return 1;
}

int DrawSmear(int x, int y, int mode, int index, int obj, int srcLeft, int srcTop, int srcRight,
              int srcBottom) {
  int64_t right = srcRight, bottom = srcBottom;
  if (mode == 0) right = int64_t{state.screenWidth} - srcLeft;
  if (mode == 2) bottom = int64_t{state.screenHeight} - srcTop;
  Clipped c;
  if (!ClipFrame(x, y, srcLeft, srcTop, right, bottom, &c)) return 1;
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  const Surface& src = lock.src();
  Surface& dst = lock.dst();
  const int64_t at = static_cast<uint16_t>(index);
  // Columns and rows past the back buffer are never written, so the walk stops there.
  const int64_t W = std::min(c.W, dst.width - c.x), H = std::min(c.H, dst.height - c.y);
  auto source = [&](int64_t i, int64_t j) { return Read(src, c.srcLeft + i, c.srcTop + j); };
  switch (mode) {
    case 0:  // columns after `at` repeat column `at`
      for (int64_t j = 0; j < H; ++j)
        for (int64_t i = 0; i < W; ++i)
          WriteKeyed(dst, c.x + i, c.y + j, source(i <= at ? i : at, j));
      break;
    case 1:  // columns up to `at` repeat it, and so does the screen row left of the block
      for (int64_t j = 0; j < H; ++j) {
        for (int64_t i = 0; i < W; ++i)
          WriteKeyed(dst, c.x + i, c.y + j, source(i <= at ? at : i, j));
        const int edge = source(at, j);
        for (int64_t col = 0; col < std::min<int64_t>(c.x, dst.width); ++col)
          Write(dst, col, c.y + j, edge);
      }
      break;
    case 2:  // rows after `at` repeat row `at`
      for (int64_t j = 0; j < H; ++j)
        for (int64_t i = 0; i < W; ++i)
          WriteKeyed(dst, c.x + i, c.y + j, source(i, j <= at ? j : at));
      break;
    case 3:  // the screen above the block takes row `at`, then rows up to `at` repeat it
      for (int64_t row = 0; row < std::min<int64_t>(c.y, dst.height); ++row)
        for (int64_t i = 0; i < W; ++i) Write(dst, c.x + i, row, source(i, at));
      for (int64_t j = 0; j < H; ++j)
        for (int64_t i = 0; i < W; ++i)
          WriteKeyed(dst, c.x + i, c.y + j, source(i, j <= at ? at : j));
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace vuDraw
