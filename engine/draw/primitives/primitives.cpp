// The primitives on the back buffer: the 1-pixel line walk, rectangles and inversion are ours;
// a thick line comes as row runs, outlines, polygon insides and curves as coverage from the
// rasteriser, all coloured here, so both pixel formats get the device context's own conversion.
#include "draw/primitives/primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "draw/blit_rows.h"
#include "draw/primitives/coverage.h"
#include "draw/draw.h"
#include "draw/gdi.h"

namespace vuDraw {
namespace {

// The back buffer when it can hand out a context; *result holds the refusal otherwise.
Surface* Target(int* result) {
  Surface* s = state.backBuffer.get();
  if (CanGetDc(s)) {
    *result = kDdOk;
    return s;
  }
  *result = s == nullptr ? kDdErrInvalidObject : kDdErrSurfaceLost;
  return nullptr;
}

int PenWidth(int width) { return width < 1 ? 1 : width; }

// The classic integer walk from (x1, y1) towards (x2, y2), end point left out: step k of the
// major axis moves the minor axis by round(k * minor / major), halves rounding away from the
// start. Only the steps whose major coordinate lies on the surface are walked, so a line of
// any length costs at most one surface side.
void WalkLine(Surface* s, int x1, int y1, int x2, int y2, uint16_t pixel) {
  const int64_t dx = std::llabs(int64_t(x2) - x1), dy = std::llabs(int64_t(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  if (major == 0) return;
  const int64_t start = xMajor ? x1 : y1, step = xMajor ? sx : sy;
  const int64_t limit = xMajor ? s->width : s->height;
  // Steps k with 0 <= start + step * k < limit.
  int64_t k0 = 0, k1 = major;  // k1 exclusive
  if (step > 0) {
    k0 = std::max<int64_t>(k0, -start);
    k1 = std::min<int64_t>(k1, limit - start);
  } else {
    k0 = std::max<int64_t>(k0, start - (limit - 1));
    k1 = std::min<int64_t>(k1, start + 1);
  }
  if (k0 >= k1) return;
  const int64_t twoMajor = 2 * major;
  // minor offset = num / twoMajor; the first step is worked out wide, as k0 * minor may not fit.
  const __int128 first = static_cast<__int128>(2 * k0) * minor + major;
  int64_t offset = static_cast<int64_t>(first / twoMajor);
  int64_t num = static_cast<int64_t>(first - static_cast<__int128>(offset) * twoMajor);
  const int64_t minorStart = xMajor ? y1 : x1, minorStep = xMajor ? sy : sx;
  const uint64_t minorLimit = static_cast<uint64_t>(xMajor ? s->height : s->width);
  // Walk by index: the major step and the minor step are fixed moves through the pixels.
  const int64_t pitch = s->pitch;
  const int64_t majorMove = xMajor ? step : step * pitch;
  const int64_t minorMove = xMajor ? minorStep * pitch : minorStep;
  int64_t a = start + step * k0, b = minorStart + minorStep * offset;
  int64_t at = xMajor ? b * pitch + a : a * pitch + b;
  uint16_t* px = s->pixels.data();
  const int64_t twoMinor = 2 * minor;
  for (int64_t k = k0; k < k1; ++k) {
    if (static_cast<uint64_t>(b) < minorLimit) px[at] = pixel;
    at += majorMove;
    num += twoMinor;
    if (num >= twoMajor) {
      num -= twoMajor;
      at += minorMove;
      b += minorStep;
    }
  }
}

// Cut to the surface first: a box beside it, above it or pushed inside out by a wide pen
// writes nothing.
void FillBox(Surface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint16_t pixel) {
  l = std::max<int64_t>(l, 0);
  t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, s->width);
  b = std::min<int64_t>(b, s->height);
  if (l >= r || t >= b) return;
  for (int64_t y = t; y < b; ++y) std::fill(s->Row(int(y)) + l, s->Row(int(y)) + r, pixel);
}

// The diagonal cross hatch: an 8 x 8 cell, aligned to the surface, with both diagonals set.
bool Hatched(int x, int y) { return ((x - y) & 7) == 0 || ((x + y) & 7) == 7; }

enum class Paint { kSolid, kHatchOpaque, kHatchTransparent };

// Whether the 32 mask bytes at m are all clear.
inline bool Clear32(const uint8_t* m) {
#ifdef __SSE2__
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 16));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(a, b), _mm_setzero_si128())) == 0xFFFF;
#else
  uint64_t four[4];
  std::memcpy(four, m, sizeof four);
  return (four[0] | four[1] | four[2] | four[3]) == 0;
#endif
}

// Colours the covered pixels and clears the mask behind it.
void PaintCoverage(Surface* s, const Coverage& c, uint16_t ink, uint16_t back, Paint paint) {
  for (int y = c.top; y < c.bottom; ++y) {
    uint8_t* m = c.Row(y);
    uint16_t* row = s->Row(y);
    int x = c.left;
    while (x < c.right) {
      // A shape covers little of its box (a slanted line a few bytes a row), so empty stretches
      // are passed 32 bytes at a time, then 8.
      while (x + 32 <= c.right && Clear32(m + x)) x += 32;
      uint64_t eight = 0;
      if (x + 8 <= c.right) {
        std::memcpy(&eight, m + x, 8);
        if (eight == 0) {
          x += 8;
          continue;
        }
      }
      const int end = std::min(x + 8, c.right);
      for (; x < end; ++x) {
        if (m[x] == 0) continue;
        m[x] = 0;
        if (paint == Paint::kSolid || Hatched(x, y))
          row[x] = ink;
        else if (paint == Paint::kHatchOpaque)
          row[x] = back;
      }
    }
  }
}

// A thick segment traced straight to row runs and filled; false for pens too wide to trace,
// which go through the mask.
bool TraceSegment(Surface* s, const Point& a, const Point& b, int pen, uint16_t ink) {
  static std::vector<Span> spans;
  if (!StrokeSegment(s->width, s->height, a, b, pen, &spans)) return false;
  for (const Span& run : spans) {
    uint16_t* px = s->Row(run.y) + run.left;
    const int n = run.right - run.left;
    // A steep line's runs are a few pixels: written here, the long ones by the row fill.
    if (n > 16) {
      FillRow(px, n, ink);
    } else {
      for (int i = 0; i < n; ++i) px[i] = ink;
    }
  }
  return true;
}

void WalkPolyline(Surface* s, const Point* p, int count, bool closed, uint16_t ink) {
  for (int i = 0; i + 1 < count; ++i) WalkLine(s, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, ink);
  if (closed && count > 1) WalkLine(s, p[count - 1].x, p[count - 1].y, p[0].x, p[0].y, ink);
}

}  // namespace

int InvertRect(int left, int top, int right, int bottom) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s == nullptr) return result;
  const uint16_t bits = static_cast<uint16_t>(s->format.redMask | s->format.greenMask |
                                              s->format.blueMask);
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(right, s->width), b = std::min(bottom, s->height);
  for (int y = t; y < b; ++y) {
    uint16_t* row = s->Row(y);
    for (int x = l; x < r; ++x) row[x] ^= bits;
  }
  return result;
}

int PutPixel(int x, int y, uint32_t color) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s != nullptr) DcSetPixel(s, x, y, color);
  return result;
}

void GetPixelRGB(int x, int y, int* red, int* green, int* blue) {
  int result = kDdOk;
  const Surface* s = Target(&result);
  // No context reads as CLR_INVALID, as a point outside does.
  const uint32_t k = s == nullptr ? 0xFFFFFFFFu : DcGetPixel(s, x, y);
  if (red != nullptr) *red = static_cast<int>(k & 0xFF);
  if (green != nullptr) *green = static_cast<int>((k >> 8) & 0xFF);
  if (blue != nullptr) *blue = static_cast<int>((k >> 16) & 0xFF);
}

int DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int width) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s == nullptr) return result;
  const uint16_t ink = ColorRefToPixel(s->format, color);
  const int pen = PenWidth(width);
  if (pen == 1) {
    WalkLine(s, x1, y1, x2, y2, ink);
    return result;
  }
  const Point ends[2] = {{x1, y1}, {x2, y2}};
  if (!TraceSegment(s, ends[0], ends[1], pen, ink))
    PaintCoverage(s, StrokePolyline(s->width, s->height, ends, 2, false, pen), ink, ink,
                  Paint::kSolid);
  return result;
}

int DrawRectangle(int left, int top, int right, int bottom, uint32_t fill, uint32_t color,
                  int width) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s == nullptr) return result;
  const int64_t l = std::min(left, right), r = std::max(left, right);
  const int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return result;
  // A solid pen is centred on the border (the 1-pixel frame left..right-1): pen / 2 of it lies
  // outside, the rest inside, where the fill starts.
  const int64_t pen = PenWidth(width), out = pen / 2, in = pen - out;
  FillBox(s, l - out, t - out, r + out, b + out, ColorRefToPixel(s->format, color));
  if (r - l > 2 * in && b - t > 2 * in)
    FillBox(s, l + in, t + in, r - in, b - in, ColorRefToPixel(s->format, fill));
  return result;
}

int DrawPolygon(const Point* points, int count, uint32_t color, uint32_t back, int width,
                int fillMode) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s == nullptr || points == nullptr || count < 2) return result;
  const uint16_t ink = ColorRefToPixel(s->format, color);
  if (fillMode != 0) {
    const Paint paint = fillMode == 2 ? Paint::kHatchTransparent : Paint::kHatchOpaque;
    PaintCoverage(s, FillPolygon(s->width, s->height, points, count), ink,
                  ColorRefToPixel(s->format, back), paint);
  }
  // The pen goes over the inside's edge, so outline and inside always meet.
  const int pen = PenWidth(width);
  if (pen == 1)
    WalkPolyline(s, points, count, true, ink);
  else
    PaintCoverage(s, StrokePolyline(s->width, s->height, points, count, true, pen), ink, ink,
                  Paint::kSolid);
  return result;
}

int DrawBezier(const Point* points, int count, uint32_t color, int width) {
  int result = kDdOk;
  Surface* s = Target(&result);
  if (s == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return result;
  const uint16_t ink = ColorRefToPixel(s->format, color);
  const int pen = PenWidth(width);
  if (pen == 1) {
    for (const std::vector<Point>& flat : FlattenBezier(s->width, s->height, points, count))
      WalkPolyline(s, flat.data(), static_cast<int>(flat.size()), false, ink);
  } else {
    PaintCoverage(s, StrokeBezier(s->width, s->height, points, count, pen), ink, ink,
                  Paint::kSolid);
  }
  return result;
}

}  // namespace vuDraw
