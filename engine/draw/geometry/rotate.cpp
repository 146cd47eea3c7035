// The rotation family: turned, zoomed and tiled copies and the floor. The source is walked in
// fixed point at scale 360 over sineTable, as u = U / 360 - offX with truncating division.
// Each frame row first solves, exactly, which columns land inside the source, so the pixel
// loop runs only there; the source column and row of every u and v the window can reach come
// from two small tables made once per call (per row for the floor, whose zoom changes), which
// also mark the coordinates that are not drawn: outside the source, outside the draw object,
// or not finite (a zoom of 0).
#include "draw/geometry/rotate.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "draw/geometry/geometry_frame.h"
#include "draw/geometry/geometry_math.h"

namespace vuDraw {
namespace {

using geometry::Span;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

// The least X with X / 360 >= a and the greatest with X / 360 <= b (division truncating).
int64_t LeastWithQuotient(int64_t a) { return a > 0 ? 360 * a : 360 * a - 359; }
int64_t MostWithQuotient(int64_t b) { return b >= 0 ? 360 * b + 359 : 360 * b; }

// The t in [0, n) with lo <= X0 + t * step <= hi.
Span Solve(int64_t X0, int64_t step, int64_t lo, int64_t hi, int64_t n) {
  if (lo > hi) return {};
  if (step == 0) return lo <= X0 && X0 <= hi ? Span{0, n} : Span{};
  const Span t = step > 0 ? Span{CeilDiv(lo - X0, step), FloorDiv(hi - X0, step) + 1}
                          : Span{CeilDiv(hi - X0, step), FloorDiv(lo - X0, step) + 1};
  return t.Meet({0, n});
}

// How one axis turns a walked coordinate q (u or v) into a source position.
struct AxisRule {
  bool zoomed = false;  // q / zoom, truncated, instead of q
  float zoom = 1.0f;
  bool tiled = false;  // |q| mod size instead of only 0 <= q < size
  int64_t size = 0;    // SW or SH
  int64_t start = 0;   // srcLeft or srcTop
  int64_t limit = 0;   // the draw object's width or height
  int64_t scale = 1;   // 1 for columns, the pitch for rows
};

// Entries for q in [base, base + size): the source offset, or -1 where nothing is drawn.
struct AxisMap {
  std::vector<int32_t> entries;
  int64_t base = 0;
  int64_t first = 0, last = -1;  // the least and greatest q with an entry; first > last: none
  int32_t At(int64_t q) const { return entries[static_cast<size_t>(q - base)]; }
};

void BuildAxis(AxisMap* m, int64_t qmin, int64_t qmax, const AxisRule& rule) {
  m->base = qmin;
  m->first = qmax + 1;
  m->last = qmin - 1;
  m->entries.resize(static_cast<size_t>(qmax - qmin + 1));
  for (int64_t q = qmin; q <= qmax; ++q) {
    int32_t entry = -1;
    int64_t c = q;
    int z = 0;
    bool ok = true;
    if (rule.zoomed) {
      ok = geometry::TruncToInt(static_cast<float>(q) / rule.zoom, &z);
      c = z;
    }
    if (ok && rule.tiled) c = std::llabs(c) % rule.size;
    if (ok && c >= 0 && c < rule.size && rule.start + c >= 0 && rule.start + c < rule.limit) {
      entry = static_cast<int32_t>((rule.start + c) * rule.scale);
      if (q < m->first) m->first = q;
      m->last = q;
    }
    m->entries[static_cast<size_t>(q - qmin)] = entry;
  }
}

AxisMap& ColumnMap() {
  static AxisMap map;
  return map;
}
AxisMap& RowMap() {
  static AxisMap map;
  return map;
}

// The walk of one call: frame half sizes, offsets, sine and cosine, visible window.
struct Walk {
  int64_t left = 0, top = 0;
  int64_t hw = 0, hh = 0;
  int64_t offX = 0, offY = 0;
  int64_t sn = 0, cs = 0;
  Span cols, rows;  // the visible window, as frame offsets i and j
  int64_t U(int64_t i, int64_t j) const { return 360 * hw + (i - hw) * cs - (j - hh) * sn; }
  int64_t V(int64_t i, int64_t j) const { return 360 * hh + (i - hw) * sn + (j - hh) * cs; }
};

// The least and greatest u (or v) over the columns `cols` of rows `rows`: the walk is linear,
// so they lie at corners.
template <typename F>
void Extent(const Walk& w, Span cols, Span rows, int64_t off, F coordinate, int64_t* lo,
            int64_t* hi) {
  *lo = INT64_MAX;
  *hi = INT64_MIN;
  for (int64_t i : {cols.from, cols.to - 1})
    for (int64_t j : {rows.from, rows.to - 1}) {
      const int64_t q = coordinate(i, j) / 360 - off;
      *lo = std::min(*lo, q);
      *hi = std::max(*hi, q);
    }
}

void BuildMaps(const Walk& w, Span rows, const AxisRule& ur, const AxisRule& vr) {
  int64_t lo = 0, hi = 0;
  Extent(
      w, w.cols, rows, w.offX, [&](int64_t i, int64_t j) { return w.U(i, j); }, &lo, &hi);
  BuildAxis(&ColumnMap(), lo, hi, ur);
  Extent(
      w, w.cols, rows, w.offY, [&](int64_t i, int64_t j) { return w.V(i, j); }, &lo, &hi);
  BuildAxis(&RowMap(), lo, hi, vr);
}

// One frame row j: the columns where both u and v have entries, then the pixel walk.
template <typename Put>
void WalkRow(const Walk& w, int64_t j, const uint16_t* src, uint16_t* dstRow, Put put) {
  const AxisMap& mu = ColumnMap();
  const AxisMap& mv = RowMap();
  const int64_t n = w.cols.to - w.cols.from;
  int64_t U = w.U(w.cols.from, j), V = w.V(w.cols.from, j);
  const Span t =
      Solve(U, w.cs, LeastWithQuotient(mu.first + w.offX), MostWithQuotient(mu.last + w.offX), n)
          .Meet(Solve(V, w.sn, LeastWithQuotient(mv.first + w.offY),
                      MostWithQuotient(mv.last + w.offY), n));
  if (t.Empty()) return;
  U += t.from * w.cs;
  V += t.from * w.sn;
  const int32_t* columns = mu.entries.data();
  const int32_t* rows = mv.entries.data();
  const int64_t cu = w.offX + mu.base, cv = w.offY + mv.base;
  uint16_t* to = dstRow + (w.left + w.cols.from + t.from);
  for (int64_t k = t.from; k < t.to; ++k, ++to, U += w.cs, V += w.sn) {
    const int32_t a = columns[U / 360 - cu], b = rows[V / 360 - cv];
    if ((a | b) < 0) continue;
    const uint16_t p = src[a + b];
    if (p != 0) put(to, p);
  }
}

// Window, lock and the common set-up; false when the call ends before the walk, with *result
// what it returns.
bool Begin(int left, int top, int right, int bottom, int angle, Walk* w, int* result) {
  const int64_t W = int64_t{right} - left, H = int64_t{bottom} - top;
  const vuPlatform::Rect& clip = state.clipRect;
  w->cols = {std::max<int64_t>(0, int64_t{clip.left} - left),
             clip.right < right ? int64_t{clip.right} - left : W};
  w->rows = {std::max<int64_t>(0, int64_t{clip.top} - top),
             clip.bottom < bottom ? int64_t{clip.bottom} - top : H};
  *result = 1;
  if (w->cols.to < w->cols.from || w->rows.to < w->rows.from) return false;
  w->left = left;
  w->top = top;
  w->hw = W >> 1;
  w->hh = H >> 1;
  // Angles outside 0..359 turn the same way as their remainder, and stay inside sineTable.
  const int a = static_cast<int>(geometry::Wrap(angle, 360));
  w->sn = state.sineTable[a];
  w->cs = state.sineTable[a + 90];
  return true;
}

// The window shrunk to the back buffer, whatever clipRect holds.
bool OnBackBuffer(Walk* w, const Surface& dst) {
  w->cols = w->cols.Meet({-w->left, dst.width - w->left});
  w->rows = w->rows.Meet({-w->top, dst.height - w->top});
  return !w->cols.Empty() && !w->rows.Empty();
}

struct Keyed {
  void operator()(uint16_t* to, uint16_t p) const { *to = p; }
};

int Turned(int left, int top, int right, int bottom, int angle, bool zoomed, float zoom, bool tiled,
           int obj, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  Walk w;
  int result = 1;
  if (!Begin(left, top, right, bottom, angle, &w, &result)) return result;
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  const int64_t SW = int64_t{srcRight} - srcLeft, SH = int64_t{srcBottom} - srcTop;
  if (SW <= 0 || SH <= 0 || !OnBackBuffer(&w, lock.dst())) return 1;
  const int64_t W = int64_t{right} - left, H = int64_t{bottom} - top;
  // Only the plain zoom centres its scaled picture; the tiled zoom's pattern is placed as the
  // unzoomed picture would be, (W - SW) >> 1 and (H - SH) >> 1.
  int64_t scaledW = SW, scaledH = SH;
  if (zoomed && !tiled) {
    int zw = 0, zh = 0;
    // A zoom whose scaled size is not a number has no centre to turn about: nothing drawn.
    if (!geometry::TruncToInt(static_cast<float>(SW) * zoom, &zw) ||
        !geometry::TruncToInt(zoom * static_cast<float>(SH), &zh))
      return 1;
    scaledW = zw;
    scaledH = zh;
  }
  w.offX = (W - scaledW) >> 1;
  w.offY = (H - scaledH) >> 1;
  const Surface& src = lock.src();
  const AxisRule ur{zoomed, zoom, tiled, SW, srcLeft, src.width, 1};
  const AxisRule vr{zoomed, zoom, tiled, SH, srcTop, src.height, src.pitch};
  BuildMaps(w, w.rows, ur, vr);
  Surface& dst = lock.dst();
  for (int64_t j = w.rows.from; j < w.rows.to; ++j)
    WalkRow(w, j, src.pixels.data(), dst.Row(static_cast<int>(w.top + j)), Keyed{});
  return 1;
}

// The floor's colour: five-bit components times their factors, truncated, kept within 0..31.
struct Tinted {
  uint16_t red[32], green[32], blue[32];
  const uint8_t (*rgb)[3];
  void operator()(uint16_t* to, uint16_t p) const {
    const uint8_t* c = rgb[p];
    *to = static_cast<uint16_t>(red[c[0]] | green[c[1]] | blue[c[2]]);
  }
};

void FactorTable(uint16_t* out, float factor, int shift) {
  for (int c = 0; c < 32; ++c) {
    const int v = geometry::TruncSaturated(static_cast<float>(c) * factor);
    out[c] = static_cast<uint16_t>(std::clamp(v, 0, 31) << shift);
  }
}

}  // namespace

int DrawRotated(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                int srcTop, int srcRight, int srcBottom) {
  return Turned(left, top, right, bottom, angle, false, 1.0f, false, obj, srcLeft, srcTop, srcRight,
                srcBottom);
}

int DrawRotatedTiled(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                     int srcTop, int srcRight, int srcBottom) {
  return Turned(left, top, right, bottom, angle, false, 1.0f, true, obj, srcLeft, srcTop, srcRight,
                srcBottom);
}

int DrawRotatedZoom(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                    int srcLeft, int srcTop, int srcRight, int srcBottom) {
  return Turned(left, top, right, bottom, angle, true, zoom, false, obj, srcLeft, srcTop, srcRight,
                srcBottom);
}

int DrawRotatedZoomTiled(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                         int srcLeft, int srcTop, int srcRight, int srcBottom) {
  return Turned(left, top, right, bottom, angle, true, zoom, true, obj, srcLeft, srcTop, srcRight,
                srcBottom);
}

int DrawFloor(int left, int top, int right, int bottom, int angle, float zoomX, float zoomXStep,
              float zoomY, float zoomYStep, float factorR, float factorG, float factorB, int obj,
              int srcLeft, int srcTop, int srcRight, int srcBottom) {
  Walk w;
  int result = 1;
  if (!Begin(left, top, right, bottom, angle, &w, &result)) return result;
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  const int64_t SW = int64_t{srcRight} - srcLeft, SH = int64_t{srcBottom} - srcTop;
  // The colours go through the five-bit table, which a 16-bit display has.
  if (SW <= 0 || SH <= 0 || !state.pixelToRgb5 || !OnBackBuffer(&w, lock.dst())) return 1;
  const int64_t W = int64_t{right} - left, H = int64_t{bottom} - top;
  w.offX = (W - SW) >> 1;
  w.offY = (H - SH) >> 1;
  Tinted tint;
  FactorTable(tint.red, factorR, state.red5Shift);
  FactorTable(tint.green, factorG, state.green5Shift);
  FactorTable(tint.blue, factorB, state.blue5Shift);
  tint.rgb = state.pixelToRgb5.get();
  const Surface& src = lock.src();
  Surface& dst = lock.dst();
  // The zooms grow after every frame row, the rows above the window included: the growth over
  // the hidden rows is worked out at once, to the same float the row-by-row sum gives.
  zoomX = geometry::RepeatAdd(zoomX, zoomXStep, w.rows.from);
  zoomY = geometry::RepeatAdd(zoomY, zoomYStep, w.rows.from);
  for (int64_t j = w.rows.from; j < w.rows.to; ++j) {
    const AxisRule ur{true, zoomX, true, SW, srcLeft, src.width, 1};
    const AxisRule vr{true, zoomY, true, SH, srcTop, src.height, src.pitch};
    BuildMaps(w, {j, j + 1}, ur, vr);
    WalkRow(w, j, src.pixels.data(), dst.Row(static_cast<int>(w.top + j)), tint);
    zoomX += zoomXStep;
    zoomY += zoomYStep;
  }
  return 1;
}

}  // namespace vuDraw
