// The smooth-line filter. Each output pixel looks at its sample point in the twice-size line
// buffer and the eight pixels around it (those inside the filtered rectangle); the n inked ones
// are summed with one full-value step, the background pixel fills the other 8 - n eighths,
// and the sum divided by 8 is the composed pixel. Unsampled (all-empty) pixels stay 0.
#include "draw/text/text_filter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "draw/objects.h"

namespace vuDraw::text {
namespace {

using vuPlatform::Rect;

constexpr int kFontSprite = 2;
constexpr int kFontBufferSprite = 3;

// The destination, the source start and the output size, 64-bit so that far-off coordinates
// cannot overflow while clipping.
struct Span {
  int64_t dx = 0, dy = 0, sx0 = 0, sy0 = 0, w = 0, h = 0;
};

Span MakeSpan(int dx, int dy, int sx0, int sy0, int sx1, int sy1) {
  return {dx,
          dy,
          sx0,
          sy0,
          (static_cast<int64_t>(sx1) - sx0) / 2,
          (static_cast<int64_t>(sy1) - sy0) / 2};
}

// Clips like every clipped blit: right and bottom shorten the output, left and top move the
// source start by two buffer pixels per screen pixel. False when nothing remains.
bool Clip(const Rect& clip, Span* s) {
  if (s->dx + s->w > clip.right) s->w = clip.right - s->dx;
  if (s->dy + s->h > clip.bottom) s->h = clip.bottom - s->dy;
  if (s->dx < clip.left) {
    s->sx0 += 2 * (clip.left - s->dx);
    s->w -= clip.left - s->dx;
    s->dx = clip.left;
  }
  if (s->dy < clip.top) {
    s->sy0 += 2 * (clip.top - s->dy);
    s->h -= clip.top - s->dy;
    s->dy = clip.top;
  }
  return s->w >= 0 && s->h >= 0;
}

// ---- the three pixel layouts --------------------------------------------------------------

struct Form16 {
  static constexpr int kBytes = 2;
  static constexpr int kMax = 31;
  int shift[3];
  static uint32_t Read(const uint8_t* p) {
    uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
  }
  void Add(uint32_t v, int32_t* sum, int times) const {
    for (int k = 0; k < 3; ++k) sum[k] += static_cast<int32_t>((v >> shift[k]) & 31) * times;
  }
  void Write(uint8_t* p, const int32_t* c) const {
    const uint16_t v =
        static_cast<uint16_t>((c[0] << shift[0]) | (c[1] << shift[1]) | (c[2] << shift[2]));
    std::memcpy(p, &v, 2);
  }
};

struct Form32 {
  static constexpr int kBytes = 4;
  static constexpr int kMax = 255;
  int shift[3];
  static uint32_t Read(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
  }
  void Add(uint32_t v, int32_t* sum, int times) const {
    for (int k = 0; k < 3; ++k) sum[k] += static_cast<int32_t>((v >> shift[k]) & 255) * times;
  }
  void Write(uint8_t* p, const int32_t* c) const {
    const uint32_t v = (static_cast<uint32_t>(c[0]) << shift[0]) |
                       (static_cast<uint32_t>(c[1]) << shift[1]) |
                       (static_cast<uint32_t>(c[2]) << shift[2]);
    std::memcpy(p, &v, 4);
  }
};

// Three bytes in memory order; the sums are per byte.
struct Form24 {
  static constexpr int kBytes = 3;
  static constexpr int kMax = 255;
  static uint32_t Read(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
  void Add(uint32_t v, int32_t* sum, int times) const {
    for (int k = 0; k < 3; ++k) sum[k] += static_cast<int32_t>((v >> (8 * k)) & 255) * times;
  }
  void Write(uint8_t* p, const int32_t* c) const {
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(c[k]);
  }
};

// Per output row, each buffer column of the three sample rows is summed once (its inked
// count and component sums); an output pixel then adds its three columns. Tables are kept
// between calls, so filtering allocates nothing once they have grown.
struct Columns {
  std::vector<int32_t> n, sum0, sum1, sum2;
  void Fit(size_t size) {
    if (n.size() >= size) return;
    n.resize(size);
    sum0.resize(size);
    sum1.resize(size);
    sum2.resize(size);
  }
};

template <class F>
void Run(const F& f, const PixelPlane& line, const PixelPlane& out, const PixelPlane& back,
         const Span& s) {
  // Samples count only inside the filtered rectangle (and inside the buffer itself).
  const int64_t wx0 = std::max<int64_t>(s.sx0, 0);
  const int64_t wx1 = std::min<int64_t>(s.sx0 + 2 * s.w, line.width);
  const int64_t wy0 = std::max<int64_t>(s.sy0, 0);
  const int64_t wy1 = std::min<int64_t>(s.sy0 + 2 * s.h, line.height);
  // Output pixels only where both the Font sprite and the back buffer have them.
  const int64_t i0 = std::max<int64_t>(0, -s.dx);
  const int64_t i1 = std::min<int64_t>(s.w, std::min(out.width, back.width) - s.dx);
  const int64_t j0 = std::max<int64_t>(0, -s.dy);
  const int64_t j1 = std::min<int64_t>(s.h, std::min(out.height, back.height) - s.dy);
  if (i0 >= i1 || j0 >= j1) return;
  // Buffer columns the outputs look at, within the window.
  const int64_t c0 = std::max(s.sx0 + 2 * i0 - 1, wx0), c1 = std::min(s.sx0 + 2 * i1, wx1);
  static Columns columns;
  if (c1 > c0) columns.Fit(static_cast<size_t>(c1 - c0));
  for (int64_t j = j0; j < j1; ++j) {
    const int64_t sy = s.sy0 + 2 * j;
    const uint8_t* rows[3] = {};
    int rowCount = 0;
    for (int64_t y = std::max(sy - 1, wy0); y < std::min(sy + 2, wy1); ++y)
      rows[rowCount++] = line.bytes + y * line.pitchBytes;
    for (int64_t x = c0; x < c1; ++x) {
      int32_t n = 0, sum[3] = {0, 0, 0};
      for (int r = 0; r < rowCount; ++r) {
        const uint32_t v = F::Read(rows[r] + x * F::kBytes);
        if (v == 0) continue;
        f.Add(v, sum, 1);
        ++n;
      }
      const size_t at = static_cast<size_t>(x - c0);
      columns.n[at] = n;
      columns.sum0[at] = sum[0];
      columns.sum1[at] = sum[1];
      columns.sum2[at] = sum[2];
    }
    uint8_t* o = out.bytes + (s.dy + j) * out.pitchBytes;
    const uint8_t* b = back.bytes + (s.dy + j) * back.pitchBytes;
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t sx = s.sx0 + 2 * i;
      const int64_t x0 = std::max(sx - 1, c0), x1 = std::min(sx + 2, c1);
      int32_t sum[3] = {0, 0, 0};
      int n = 0;
      for (int64_t x = x0; x < x1; ++x) {
        const size_t at = static_cast<size_t>(x - c0);
        n += columns.n[at];
        sum[0] += columns.sum0[at];
        sum[1] += columns.sum1[at];
        sum[2] += columns.sum2[at];
      }
      if (n == 0) continue;
      for (int32_t& c : sum) c += F::kMax;
      const int64_t at = (s.dx + i) * F::kBytes;
      if (n < 8) f.Add(F::Read(b + at), sum, 8 - n);
      for (int32_t& c : sum) c = std::min(c >> 3, F::kMax);
      f.Write(o + at, sum);
    }
  }
}

PixelPlane PlaneOf(Surface* s, uint16_t* pixels) {
  return {reinterpret_cast<uint8_t*>(pixels), s->width, s->height, s->pitch * 2};
}

}  // namespace

void FilterLine(const PixelPlane& line, const PixelPlane& out, const PixelPlane& back,
                const FilterForm& form, const Rect& clip, int dx, int dy, int sx0, int sy0, int sx1,
                int sy1) {
  Span s = MakeSpan(dx, dy, sx0, sy0, sx1, sy1);
  if (!Clip(clip, &s)) return;
  if (form.bitsPerPixel == 16) {
    Run(Form16{{form.shift[0], form.shift[1], form.shift[2]}}, line, out, back, s);
  } else if (form.bitsPerPixel == 32) {
    Run(Form32{{form.shift[0], form.shift[1], form.shift[2]}}, line, out, back, s);
  } else {
    Run(Form24{}, line, out, back, s);
  }
}

int SmoothLineFilter(int dx, int dy, int sx0, int sy0, int sx1, int sy1) {
  Span s = MakeSpan(dx, dy, sx0, sy0, sx1, sy1);
  if (!Clip(state.clipRect, &s)) return 1;
  Surface* line = ObjectSurface(kFontBufferSprite);
  Surface* out = ObjectSurface(kFontSprite);
  Surface* back = state.backBuffer.get();
  uint16_t* linePixels = LockSurface(line);
  if (linePixels == nullptr) return 0;
  uint16_t* outPixels = LockSurface(out);
  if (outPixels == nullptr) {
    UnlockSurface(line);
    return 0;
  }
  uint16_t* backPixels = LockSurface(back);
  if (backPixels == nullptr) {
    UnlockSurface(out);
    UnlockSurface(line);
    return 0;
  }
  // Engine surfaces hold 16-bit pixels whatever depth the desktop reports, so the 16-bit form
  // is the one that matches them; the others would read past the end of every row.
  FilterForm form;
  form.bitsPerPixel = 16;
  form.shift[0] = state.red5Shift;
  form.shift[1] = state.green5Shift;
  form.shift[2] = state.blue5Shift;
  FilterLine(PlaneOf(line, linePixels), PlaneOf(out, outPixels), PlaneOf(back, backPixels), form,
             state.clipRect, dx, dy, sx0, sy0, sx1, sy1);
  UnlockSurface(back);
  UnlockSurface(out);
  UnlockSurface(line);
  return 1;
}

}  // namespace vuDraw::text
