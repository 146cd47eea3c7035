// Plain versions of the blend members, written straight from their rules: the frame clipped
// step by step, one pixel at a time, five-bit fields and results read from the lookup tables.
// The engine's vector and band-wise versions are checked against them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vu.h"

namespace blendref {

// The order of the values matters: Name uses them as indices into its strings, and the match tests
// cast plain integers from 0 up to them. A new member needs its rule in Pixel or its own case in
// Reference, and a case in Engine; without a rule, Pixel's default leaves the background as it
// was.
enum class Member {
  kHalf,
  kAlpha,
  kAlphaRGB,
  kCrossFade,
  kCrossFadeRGB,
  kAlphaGradient,
  kCrossFadeGradient,
  kAdd,
  kAddLevel,
  kSubtract,
  kSoftEdge,
  kChannels,
  kBrightness,
  kBrightnessRGB,
  kDarken,
  kDarkenRGB,
  kBlur,
  kGrey,
  kDisplace,
  kGlow
};
// Must equal the number of enumerators above: it sizes Name's array and bounds the tests' loops.
inline constexpr int kMemberCount = 20;

// One call of a member: the frame's arguments and whichever of the others the member takes.
struct Call {
  Member member = Member::kHalf;
  int x = 0, y = 0;
  // Right and bottom are exclusive, since Clip takes the width as right - left.
  int left = 0, top = 0, right = 0, bottom = 0;
  int levels[3] = {};                     // levels, channel flags (DrawChannels), glow shifts
  float factors[3] = {};                  // alphas and factors
  // Only the low 16 bits of start count, so -1 means 65535. A step below 1 leaves the ramp
  // standing, because Advance compares it with a counter it has just raised to at least 1.
  int vertical = 0, start = 0, step = 1;  // gradients
  // The side of the averaging square. Blur divides by n * n and does not clamp, so the caller
  // keeps n between 1 and the smaller side of the clipped rectangle.
  int n = 1;                              // blur
  int directions = 0, drawSelf = 0;       // glow
};

// A plain picture, rows width pixels apart.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;
  // No bounds check: callers keep x and y inside the picture, which Clip ensures only where the
  // clip rectangle itself lies inside it.
  uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

namespace detail {

using vuDraw::state;

inline int Shift(int f) {
  return f == 0 ? state.redShift : f == 1 ? state.greenShift : state.blueShift;
}
inline int Max(int f) {
  return static_cast<int>(f == 0 ? state.redMax : f == 1 ? state.greenMax : state.blueMax);
}
inline int Shift5(int f) {
  return f == 0 ? state.red5Shift : f == 1 ? state.green5Shift : state.blue5Shift;
}
// The field at the format's own width, as opposed to FiveOf, which goes through the lookup table.
// The two can disagree on a 5-5-5 pixel whose top bit is set, so a rule must keep to the one its
// member uses.
inline int FullOf(uint16_t p, int f) { return (p >> Shift(f)) & Max(f); }
inline int FiveOf(uint16_t p, int f) { return state.pixelToRgb5[p][f]; }
// Nothing is masked here: a component above its field's maximum would spill into the neighbouring
// field.
inline uint16_t Full3(const int c[3]) {
  return static_cast<uint16_t>(c[0] << Shift(0) | c[1] << Shift(1) | c[2] << Shift(2));
}
// Takes five-bit components and places them by the Shift5 positions; full-width components belong
// in Full3.
inline uint16_t Five3(const int c[3]) {
  return static_cast<uint16_t>(c[0] << Shift5(0) | c[1] << Shift5(1) | c[2] << Shift5(2));
}

// The frame's walk after clipping: W x H pixels from source (sl, st) to back (x, y).
struct Walk {
  int x, y, sl, st, w, h;
};

inline bool Clip(const Call& c, Walk* walk) {
  const vuPlatform::Rect& clip = state.clipRect;
  int x = c.x, y = c.y, sl = c.left, st = c.top;
  int w = c.right - c.left, h = c.bottom - c.top;
  // The right and bottom cuts only shorten the walk; the source start stays where it is.
  if (x + w > clip.right) w = clip.right - x;
  if (y + h > clip.bottom) h = clip.bottom - y;
  // The left cut also moves the source start, and x changes last because the two steps before it
  // need its old value. With clip.left 4, x = -6, left 0 and width 40, this gives sl = 10, w = 30,
  // x = 4.
  if (x < clip.left) sl += clip.left - x, w -= clip.left - x, x = clip.left;
  if (y < clip.top) st += clip.top - y, h -= clip.top - y, y = clip.top;
  *walk = {x, y, sl, st, w, h};
  // A size of exactly 0 passes, and the loops in Reference then run zero times. A negative size
  // means the rectangle lies outside the clip or was inverted.
  return w >= 0 && h >= 0;
}

// Gradient weights: (1 - w) * s + w * d per field, w ramping down by 1/32 (alpha), or the
// table level L ramping down by 1 (cross-fade).
struct Ramp {
  float w[3];
  int L[3];
  int counter;
};

// Sets both forms of the ramp whichever gradient is drawn. The weights belong to the background:
// alpha 0.75 starts w at 0.25, which reaches 0 after eight steps of 1/32.
inline void Reset(const Call& c, Ramp* r) {
  for (int f = 0; f < 3; ++f) {
    r->w[f] = 1 - c.factors[f];
    r->L[f] = 31 - c.levels[f];
  }
  r->counter = 0;
}

// Called before the pixel or row at index is drawn, so a step already shows there. With start 1
// and step 2, indices 0 to 2 keep the first weights, and the weights drop at 3, 5, 7 and so on.
inline void Advance(const Call& c, int index, Ramp* r) {
  if (index <= static_cast<int>(static_cast<uint16_t>(c.start))) return;
  if (++r->counter != c.step) return;
  r->counter = 0;
  for (int f = 0; f < 3; ++f) {
    // Stopping at 0 leaves the pure source from there on; for L the same stop keeps it a valid
    // table index.
    r->w[f] = r->w[f] - 1.0f / 32 < 0 ? 0 : r->w[f] - 1.0f / 32;
    r->L[f] = r->L[f] - 1 < 0 ? 0 : r->L[f] - 1;
  }
}

inline uint16_t Gradient(const Call& c, const Ramp& r, uint16_t s, uint16_t d) {
  int out[3];
  if (c.member == Member::kAlphaGradient) {
    for (int f = 0; f < 3; ++f)
      out[f] = static_cast<int>((1 - r.w[f]) * FullOf(s, f) + r.w[f] * FullOf(d, f));
    return Full3(out);
  }
  uint16_t p = 0;
  // The table entries are already in pixel position, so the three fields are simply joined with
  // OR.
  for (int f = 0; f < 3; ++f) p |= state.crossFadeTable[f][r.L[f]][FiveOf(s, f)][FiveOf(d, f)];
  return p;
}

// The rule of the members that read only s and d.
inline uint16_t Pixel(const Call& c, uint16_t s, uint16_t d) {
  int out[3];
  uint16_t p = 0;
  switch (c.member) {
    case Member::kHalf:
      // Each pixel is halved before the sum, so both lose their lowest bit: two fields of 31 give
      // 15 + 15 = 30.
      return static_cast<uint16_t>(((s >> 1) & state.halfMask) + ((d >> 1) & state.halfMask));
    case Member::kAlpha:
    case Member::kAlphaRGB:
      for (int f = 0; f < 3; ++f) {
        const float a = c.member == Member::kAlpha ? c.factors[0] : c.factors[f];
        // The truncation comes once, after the sum: a = 0.5 with s = 31 and d = 0 gives 15.5,
        // stored as 15.
        out[f] = static_cast<int>(a * FullOf(s, f) + (1 - a) * FullOf(d, f));
      }
      return Full3(out);
    case Member::kCrossFade:
    case Member::kCrossFadeRGB:
      for (int f = 0; f < 3; ++f) {
        const int level = c.member == Member::kCrossFade ? c.levels[0] : c.levels[f];
        // The table is indexed by the background's share, hence 31 - level. A level outside 0 to
        // 31 would index past the table, so clamping is left to the engine's members.
        p |= state.crossFadeTable[f][31 - level][FiveOf(s, f)][FiveOf(d, f)];
      }
      return p;
    case Member::kAdd:
      for (int f = 0; f < 3; ++f) p |= state.fadeAddTable[f][0][FiveOf(s, f)][FiveOf(d, f)];
      return p;
    case Member::kAddLevel: {
      // Factor 1 gives L = 0, the table kAdd uses; 0.5 gives 15.5, cut to 15; 0 gives 31.
      const int L = static_cast<int>(31 - 31 * c.factors[0]);
      for (int f = 0; f < 3; ++f) p |= state.fadeAddTable[f][L][FiveOf(s, f)][FiveOf(d, f)];
      return p;
    }
    case Member::kSubtract:
      // The background is the first index here, and the source's red value alone sets the amount
      // for all three fields.
      for (int f = 0; f < 3; ++f) p |= state.subtractTable[f][FiveOf(d, f)][FiveOf(s, 0)];
      return p;
    case Member::kChannels:
      // With all flags at 0 the result is 0, and Reference still writes it over the background.
      return static_cast<uint16_t>(s & ((c.levels[0] ? state.redMask : 0) |
                                        (c.levels[1] ? state.greenMask : 0) |
                                        (c.levels[2] ? state.blueMask : 0)));
    case Member::kBrightness:
    case Member::kBrightnessRGB:
      for (int f = 0; f < 3; ++f) {
        const float k = c.member == Member::kBrightness ? c.factors[0] : c.factors[f];
        out[f] = static_cast<int>(FullOf(s, f) * k);
      }
      return Full3(out);
    case Member::kDarken:
    case Member::kDarkenRGB:
      for (int f = 0; f < 3; ++f) {
        const int level = c.member == Member::kDarken ? c.levels[0] : c.levels[f];
        // The same table as kSubtract, but the source comes first and the level gives the amount:
        // 31 selects column 0, and 0 selects column 31.
        p |= state.subtractTable[f][FiveOf(s, f)][31 - level];
      }
      return p;
    case Member::kGrey: {
      const int g = state.average3Table[FiveOf(s, 0) + FiveOf(s, 1) + FiveOf(s, 2)];
      const int grey[3] = {g, g, g};
      return Five3(grey);
    }
    // Members that read neighbours or keep state between pixels have their own functions and do
    // not come through here.
    default:
      return d;
  }
}

// Averages the source pixel with the background under its transparent direct neighbours. Those
// neighbours are skipped by Reference's walk, so their background is still untouched and the order
// of pixels has no effect.
inline void SoftEdge(const Walk& w, const Picture& src, Picture* back, int i, int j) {
  const uint16_t s = src.At(w.sl + i, w.st + j);
  int sum[3] = {FiveOf(s, 0), FiveOf(s, 1), FiveOf(s, 2)}, n = 1;
  const int near[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& o : near) {
    const int ni = i + o[0], nj = j + o[1];
    // A neighbour beyond the clipped rectangle does not count, even if the source has a pixel
    // there.
    if (ni < 0 || ni >= w.w || nj < 0 || nj >= w.h) continue;
    if (src.At(w.sl + ni, w.st + nj) != 0) continue;
    const uint16_t d = back->At(w.x + ni, w.y + nj);
    for (int f = 0; f < 3; ++f) sum[f] += FiveOf(d, f);
    ++n;
  }
  // Without a transparent neighbour the pixel is copied whole, which spares it the trip through
  // five-bit fields.
  if (n < 2) {
    back->At(w.x + i, w.y + j) = s;
    return;
  }
  const int out[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
  back->At(w.x + i, w.y + j) = Five3(out);
}

inline void Blur(const Call& c, const Walk& w, const Picture& src, Picture* back, int i, int j) {
  const int n = c.n;
  // Near the right and bottom edges the square slides back to stay inside: with w = 40, n = 6 and
  // i = 37 it covers columns 34 to 39. Transparent pixels in it are averaged too.
  const int bi = i + n > w.w ? w.w - n : i, bj = j + n > w.h ? w.h - n : j;
  int sum[3] = {0, 0, 0};
  for (int v = bj; v < bj + n; ++v)
    for (int u = bi; u < bi + n; ++u)
      for (int f = 0; f < 3; ++f) sum[f] += FiveOf(src.At(w.sl + u, w.st + v), f);
  const int out[3] = {sum[0] / (n * n), sum[1] / (n * n), sum[2] / (n * n)};
  back->At(w.x + i, w.y + j) = Five3(out);
}

inline void Displace(const Call& c, const Walk& w, const Picture& src, Picture* back, int i,
                     int j) {
  // The cast needs a value that fits an int, so huge or infinite factors must not reach this
  // version.
  const int L = static_cast<int>(31 - 31 * c.factors[0]);
  // At factor 0.5 the cut is 15, so a red value of 20 fetches the background from 5 rows below.
  int k = FiveOf(src.At(w.sl + i, w.st + j), 0) - L;
  if (k < 1) k = 0;
  if (k >= w.h - j) k = 0;
  // Reads at or below the row being written, so the walk must go from top to bottom: the lower
  // rows then still hold the original background.
  back->At(w.x + i, w.y + j) = back->At(w.x + i, w.y + j + k);
}

inline void Glow(const Call& c, const Walk& w, const Picture& src, Picture* back, int i, int j,
                 int* position) {
  const uint16_t s = src.At(w.sl + i, w.st + j);
  // Comes before the rays, and covers any glow that earlier pixels have already laid on this spot.
  if (c.drawSelf != 0) back->At(w.x + i, w.y + j) = s;
  int r = FiveOf(s, 0) >> c.levels[0], g = FiveOf(s, 1) >> c.levels[1];
  int b = FiveOf(s, 2) >> c.levels[2];
  // One noise value per opaque pixel, shared by the three fields. The position carries over to the
  // next pixel, so the result depends on the walk going row by row, left to right.
  const int n = state.noiseTable[*position];
  *position = *position == 9999 ? 0 : *position + 1;
  r = r < n ? 0 : r - n;
  g = g < n ? 0 : g - n;
  b = b < n ? 0 : b - n;
  struct Ray {
    int bit, dx, dy;  // multiples of k, except the k + 1 rows of dy
  };
  // The strength drops before each ring is drawn: a start of 3 adds 2 at k = 0 and 1 at k = 1,
  // then the loop ends.
  for (int k = 0; k <= 30; ++k) {
    if (r != 0) --r;
    if (g != 0) --g;
    if (b != 0) --b;
    if (r + g + b == 0) break;
    // At k = 0 the three upward rays share one pixel, as do the three downward ones, and the two
    // sideways rays fall on the source pixel's own place. Their light adds up there, since each
    // ray reads what the one before it wrote.
    const int places[8][3] = {{0x40, 0, -(k + 1)}, {0x20, -k, -(k + 1)}, {0x80, k, -(k + 1)},
                              {0x02, 0, k + 1},    {0x01, -k, k + 1},    {0x04, k, k + 1},
                              {0x08, -k, 0},       {0x10, k, 0}};
    for (const auto& p : places) {
      if ((c.directions & p[0]) == 0) continue;
      const int px = w.x + i + p[1], py = w.y + j + p[2];
      const vuPlatform::Rect& clip = state.clipRect;
      // Tested against the clip rectangle and not the walk, so rays may leave the picture's own
      // area. The clip rectangle must therefore lie inside back.
      if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
      const uint16_t d = back->At(px, py);
      const int out[3] = {std::min(31, FiveOf(d, 0) + r), std::min(31, FiveOf(d, 1) + g),
                          std::min(31, FiveOf(d, 2) + b)};
      back->At(px, py) = Five3(out);
    }
  }
}

}  // namespace detail

using namespace detail;

inline const char* Name(Member m) {
  static const char* const names[kMemberCount] = {"DrawHalf",
                                                  "DrawAlpha",
                                                  "DrawAlphaRGB",
                                                  "DrawCrossFade",
                                                  "DrawCrossFadeRGB",
                                                  "DrawAlphaGradient",
                                                  "DrawCrossFadeGradient",
                                                  "DrawAdd",
                                                  "DrawAddLevel",
                                                  "DrawSubtract",
                                                  "DrawSoftEdge",
                                                  "DrawChannels",
                                                  "DrawBrightness",
                                                  "DrawBrightnessRGB",
                                                  "DrawDarken",
                                                  "DrawDarkenRGB",
                                                  "DrawBlur",
                                                  "DrawGrey",
                                                  "DrawDisplace",
                                                  "DrawGlow"};
  return names[static_cast<int>(m)];
}

// Lists the whole call, including arguments its member ignores, so that a failed random case can
// be repeated by hand.
inline std::string Describe(const Call& c) {
  std::ostringstream out;
  out << Name(c.member) << " at (" << c.x << ", " << c.y << ") rect (" << c.left << ", " << c.top
      << ", " << c.right << ", " << c.bottom << ") levels " << c.levels[0] << "/" << c.levels[1]
      << "/" << c.levels[2] << " factors " << c.factors[0] << "/" << c.factors[1] << "/"
      << c.factors[2] << " vertical " << c.vertical << " start " << c.start << " step " << c.step
      << " n " << c.n << " directions " << c.directions << " self " << c.drawSelf;
  return out.str();
}

// Runs the call's rule on back, with source as the draw object's pixels, clipped against the
// engine's clipRect and drawn with its pixel format and tables; glow's noise position is
// *position. Returns the member's result (1; locks are not modelled).
inline int Reference(const Call& c, const Picture& src, Picture* back, int* position) {
  Walk w{};
  if (!Clip(c, &w)) return 1;
  const bool gradient =
      c.member == Member::kAlphaGradient || c.member == Member::kCrossFadeGradient;
  Ramp ramp{};
  Reset(c, &ramp);
  for (int j = 0; j < w.h; ++j) {
    // A vertical ramp moves once per row and carries on down the picture; a horizontal one starts
    // afresh on each row.
    if (gradient && c.vertical != 0) Advance(c, j, &ramp);
    if (gradient && c.vertical == 0) Reset(c, &ramp);
    for (int i = 0; i < w.w; ++i) {
      // Stands before the transparency test so that transparent pixels move the ramp too;
      // otherwise holes would shift the gradient behind them.
      if (gradient && c.vertical == 0) Advance(c, i, &ramp);
      const uint16_t s = src.At(w.sl + i, w.st + j);
      // Skipped pixels also use up no glow noise.
      if (s == 0) continue;
      uint16_t& d = back->At(w.x + i, w.y + j);
      switch (c.member) {
        case Member::kAlphaGradient:
        case Member::kCrossFadeGradient:
          d = Gradient(c, ramp, s, d);
          break;
        case Member::kSoftEdge:
          SoftEdge(w, src, back, i, j);
          break;
        case Member::kBlur:
          Blur(c, w, src, back, i, j);
          break;
        case Member::kDisplace:
          Displace(c, w, src, back, i, j);
          break;
        case Member::kGlow:
          Glow(c, w, src, back, i, j, position);
          break;
        default:
          d = Pixel(c, s, d);
      }
    }
  }
  return 1;
}

// The engine's member for the call, drawing draw object obj.
inline int Engine(const Call& c, int obj) {
  // Arguments go through unchanged, even those out of range, which is what lets the clamping tests
  // use this function.
  const int x = c.x, y = c.y, l = c.left, t = c.top, r = c.right, b = c.bottom;
  const int* v = c.levels;
  const float* f = c.factors;
  switch (c.member) {
    case Member::kHalf:
      return vuDraw::DrawHalf(x, y, obj, l, t, r, b);
    case Member::kAlpha:
      return vuDraw::DrawAlpha(x, y, f[0], obj, l, t, r, b);
    case Member::kAlphaRGB:
      return vuDraw::DrawAlphaRGB(x, y, f[0], f[1], f[2], obj, l, t, r, b);
    case Member::kCrossFade:
      return vuDraw::DrawCrossFade(x, y, v[0], obj, l, t, r, b);
    case Member::kCrossFadeRGB:
      return vuDraw::DrawCrossFadeRGB(x, y, v[0], v[1], v[2], obj, l, t, r, b);
    case Member::kAlphaGradient:
      return vuDraw::DrawAlphaGradient(x, y, f[0], f[1], f[2], c.vertical, c.start, c.step, obj, l,
                                       t, r, b);
    case Member::kCrossFadeGradient:
      return vuDraw::DrawCrossFadeGradient(x, y, v[0], v[1], v[2], c.vertical, c.start, c.step, obj,
                                           l, t, r, b);
    case Member::kAdd:
      return vuDraw::DrawAdd(x, y, obj, l, t, r, b);
    case Member::kAddLevel:
      return vuDraw::DrawAddLevel(x, y, f[0], obj, l, t, r, b);
    case Member::kSubtract:
      return vuDraw::DrawSubtract(x, y, obj, l, t, r, b);
    case Member::kSoftEdge:
      return vuDraw::DrawSoftEdge(x, y, obj, l, t, r, b);
    case Member::kChannels:
      return vuDraw::DrawChannels(x, y, v[0], v[1], v[2], obj, l, t, r, b);
    case Member::kBrightness:
      return vuDraw::DrawBrightness(x, y, f[0], obj, l, t, r, b);
    case Member::kBrightnessRGB:
      return vuDraw::DrawBrightnessRGB(x, y, f[0], f[1], f[2], obj, l, t, r, b);
    case Member::kDarken:
      return vuDraw::DrawDarken(x, y, v[0], obj, l, t, r, b);
    case Member::kDarkenRGB:
      return vuDraw::DrawDarkenRGB(x, y, v[0], v[1], v[2], obj, l, t, r, b);
    case Member::kBlur:
      return vuDraw::DrawBlur(x, y, c.n, obj, l, t, r, b);
    case Member::kGrey:
      return vuDraw::DrawGrey(x, y, obj, l, t, r, b);
    case Member::kDisplace:
      return vuDraw::DrawDisplace(x, y, f[0], obj, l, t, r, b);
    case Member::kGlow:
      return vuDraw::DrawGlow(x, y, v[0], v[1], v[2], c.directions, c.drawSelf, obj, l, t, r, b);
  }
  // Reached only for a value outside the enum; as Reference returns 1, comparing the two results
  // then fails.
  return -1;
}

}  // namespace blendref
