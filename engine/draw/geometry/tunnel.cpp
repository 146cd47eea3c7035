// The tunnel: a table of texture coordinates made once by BuildTunnel, then drawn every frame
// with moving offsets, which makes the texture turn and fly along the tunnel. Drawing first
// lays the texture out turned by the offsets (row v of the copy is texture row v + offsetV,
// starting at column offsetU, both wrapped), so each pixel is then one lookup through the
// entry's index: no wrapping and no multiply per pixel. The copy is kept in blocks of 16 x 16
// texels, so that texels above one another are near in memory too (walking a texture column
// row by row would touch the same few cache sets). Most neighbours show the same texel, so
// whole rows go by runs of equal entries: one lookup and one store per run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "draw/geometry/geometry_frame.h"
#include "draw/geometry/geometry_math.h"
#include "draw/geometry/rotate.h"

namespace vuDraw {
namespace {

using geometry::Wrap;

// The texture turned by the offsets, kept between calls so a frame allocates nothing.
std::vector<uint16_t>& Turned() {
  static std::vector<uint16_t> pixels;
  return pixels;
}

// Four lookups, then one 8-byte store: the loads of the four are independent.
template <typename Index>
void LookUpRow(uint16_t* dst, const Index* index, int count, const uint16_t* texture) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint64_t a = texture[index[i]], b = texture[index[i + 1]];
    const uint64_t c = texture[index[i + 2]], d = texture[index[i + 3]];
    const uint64_t four = a | b << 16 | c << 32 | d << 48;
    std::memcpy(dst + i, &four, sizeof four);
  }
  for (; i < count; ++i) dst[i] = texture[index[i]];
}

constexpr int kLongestRun = 8;

// The turned texture's layout: bands of kBlock rows, each cut into blocks of kBlock columns
// (the last band and block may be smaller), every block kept row after row. It fills exactly
// width x height texels, so an index fits where v x width + u would.
constexpr int kBlock = 16;
uint32_t TexelIndex(int u, int v, int width, int height) {
  const int band = v - v % kBlock, column = u - u % kBlock;
  const int bandRows = std::min(kBlock, height - band);
  const int blockWidth = std::min(kBlock, width - column);
  return static_cast<uint32_t>(band) * width + column * bandRows + (v - band) * blockWidth +
         (u - column);
}

// Whether the texture's indices fit in 16 bits.
bool NarrowIndex(int64_t texWidth, int64_t texHeight) { return texWidth * texHeight <= 65536; }

// Whether rows go by runs: their indices and columns fit in 16 bits each.
bool RunsFit(int64_t texWidth, int64_t texHeight, int64_t tableWidth) {
  return NarrowIndex(texWidth, texHeight) && tableWidth <= 65536;
}

// Runs end where the entry changes, or at kLongestRun entries. Each is its index and the
// column it starts at; per row, the runs whose whole vector still fits in the row come first.
void MakeRuns(TunnelState* s, const uint16_t* index, int width, int height) {
  s->tunnelRuns.clear();
  s->tunnelRowRuns.resize(static_cast<size_t>(height) + 1);
  s->tunnelRowWhole.resize(static_cast<size_t>(height));
  for (int j = 0; j < height; ++j) {
    s->tunnelRowRuns[j] = static_cast<uint32_t>(s->tunnelRuns.size());
    const uint16_t* row = index + static_cast<size_t>(j) * width;
    uint32_t whole = 0;
    for (int i = 0; i < width;) {
      int end = i + 1;
      while (end < width && end - i < kLongestRun && row[end] == row[i]) ++end;
      s->tunnelRuns.push_back(row[i] | static_cast<uint32_t>(i) << 16);
      if (i + kLongestRun <= width) ++whole;
      i = end;
    }
    s->tunnelRowWhole[j] = whole;
  }
  s->tunnelRowRuns[height] = static_cast<uint32_t>(s->tunnelRuns.size());
}

typedef uint16_t Pixels8 __attribute__((vector_size(16)));
typedef uint16_t Pixels16 __attribute__((vector_size(32)));

// Copies n pixels a vector at a time, the last vector ending at the last pixel.
template <typename V>
__attribute__((always_inline)) inline void CopyPixels(uint16_t* to, const uint16_t* from, int n) {
  constexpr int lanes = sizeof(V) / sizeof(uint16_t);
  if (n < lanes) {
    // Shorter: two pieces of the widest size that fits, the second ending at the last pixel.
    auto two = [to, from, n](auto piece) {
      constexpr int k = sizeof piece / sizeof(uint16_t);
      std::memcpy(&piece, from, sizeof piece);
      std::memcpy(to, &piece, sizeof piece);
      std::memcpy(&piece, from + n - k, sizeof piece);
      std::memcpy(to + n - k, &piece, sizeof piece);
    };
    if (lanes > 8 && n >= 8)
      two(Pixels8{});
    else if (n >= 4)
      two(uint64_t{});
    else if (n >= 2)
      two(uint32_t{});
    else if (n == 1)
      to[0] = from[0];
    return;
  }
  V v;
  for (int i = 0; i + lanes < n; i += lanes) {
    std::memcpy(&v, from + i, sizeof v);
    std::memcpy(to + i, &v, sizeof v);
  }
  std::memcpy(&v, from + n - lanes, sizeof v);
  std::memcpy(to + n - lanes, &v, sizeof v);
}

// Lays the texture out turned by the offsets (0 <= offsetU < width, 0 <= offsetV < height),
// block by block as TexelIndex places them.
template <typename V>
__attribute__((always_inline)) inline void TurnRows(const Surface& src, int width, int height,
                                                    int offsetU, int offsetV, uint16_t* out) {
  const uint16_t* rows[kBlock];
  for (int band = 0; band < height; band += kBlock) {
    const int bandRows = std::min(kBlock, height - band);
    for (int r = 0; r < bandRows; ++r) {
      const int v = band + r + offsetV;
      rows[r] = src.Row(v < height ? v : v - height);
    }
    for (int u = 0; u < width; u += kBlock) {
      const int n = std::min(kBlock, width - u);
      int from = u + offsetU;
      if (from >= width) from -= width;
      const int first = std::min(n, width - from);
      if (bandRows == kBlock && first == kBlock) {
        // A whole block that does not wrap: sixteen copies of known size, no loop to test.
#pragma GCC unroll 16
        for (int r = 0; r < kBlock; ++r) CopyPixels<V>(out + r * kBlock, rows[r] + from, kBlock);
        out += kBlock * kBlock;
        continue;
      }
      for (int r = 0; r < bandRows; ++r, out += n) {
        CopyPixels<V>(out, rows[r] + from, first);
        if (first < n) CopyPixels<V>(out + first, rows[r], n - first);
      }
    }
  }
}

// A row of runs. Each run stores a whole vector of its texel at its column, and the next run
// overwrites the excess, so nothing is tested but the count: the runs whose vector fits in the
// row go first, eight at a time, and the last ones fill exactly up to the next run's column.
// The stores do not wait on one another's lengths, and a run is never longer than a vector.
template <typename V>
__attribute__((always_inline)) inline void RunBlocks(uint16_t* row, int width, const uint32_t* run,
                                                     const uint32_t* last, uint32_t whole,
                                                     const uint16_t* texture) {
  static_assert(kLongestRun == sizeof(V) / sizeof(uint16_t), "a run's store is one vector");
  auto one = [row, texture](uint32_t r) {
    const V v = V{} + texture[r & 0xFFFF];
    std::memcpy(row + (r >> 16), &v, sizeof v);
  };
  const uint32_t* const wholeEnd = run + whole;
  for (; wholeEnd - run >= 8; run += 8) {
    one(run[0]);
    one(run[1]);
    one(run[2]);
    one(run[3]);
    one(run[4]);
    one(run[5]);
    one(run[6]);
    one(run[7]);
  }
  for (; run < wholeEnd; ++run) one(*run);
  for (; run < last; ++run) {
    const uint16_t v = texture[*run & 0xFFFF];
    const uint32_t end = run + 1 < last ? run[1] >> 16 : static_cast<uint32_t>(width);
    for (uint32_t i = *run >> 16; i < end; ++i) row[i] = v;
  }
}

#if defined(__x86_64__)
// A run is a handful of instructions (its record's load and split, its texel, its store), and
// their count bounds the loop: with BMI, two records come in one 8-byte load and each field out
// with one instruction.
__attribute__((target("avx2,bmi"), always_inline)) inline void TwoRuns(uint16_t* row,
                                                                      const uint32_t* pair,
                                                                      const uint16_t* texture) {
  uint64_t p;
  std::memcpy(&p, pair, sizeof p);
  const Pixels8 a = Pixels8{} + texture[static_cast<uint16_t>(p)];
  std::memcpy(row + _bextr_u64(p, 16, 16), &a, sizeof a);
  const Pixels8 b = Pixels8{} + texture[_bextr_u64(p, 32, 16)];
  std::memcpy(row + (p >> 48), &b, sizeof b);
}
__attribute__((target("avx2,bmi"))) void RunRowAvx2(uint16_t* row, int width, const uint32_t* run,
                                                    const uint32_t* last, uint32_t whole,
                                                    const uint16_t* texture) {
  // The loop tests nothing but its end: eight runs cost one add and one compare-and-branch.
  const uint32_t* const eights = run + (whole & ~7u);
  for (; run != eights; run += 8) {
    TwoRuns(row, run, texture);
    TwoRuns(row, run + 2, texture);
    TwoRuns(row, run + 4, texture);
    TwoRuns(row, run + 6, texture);
  }
  RunBlocks<Pixels8>(row, width, run, last, whole & 7u, texture);
}
void RunRowBase(uint16_t* row, int width, const uint32_t* run, const uint32_t* last,
                uint32_t whole, const uint16_t* texture) {
  RunBlocks<Pixels8>(row, width, run, last, whole, texture);
}
__attribute__((target("avx2"))) void TurnTextureAvx2(const Surface& src, int width, int height,
                                                     int offsetU, int offsetV, uint16_t* out) {
  TurnRows<Pixels16>(src, width, height, offsetU, offsetV, out);
}
void TurnTextureBase(const Surface& src, int width, int height, int offsetU, int offsetV,
                     uint16_t* out) {
  TurnRows<Pixels8>(src, width, height, offsetU, offsetV, out);
}
// The version for this processor, chosen at the first call through a pointer: the loader's
// function versions are chosen before a sanitizer's run-time has started.
bool HasAvx2Bmi() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0;
  }();
  return has;
}
void RunRow(uint16_t* row, int width, const uint32_t* run, const uint32_t* last, uint32_t whole,
            const uint16_t* texture) {
  static const auto chosen = HasAvx2Bmi() ? RunRowAvx2 : RunRowBase;
  chosen(row, width, run, last, whole, texture);
}
void TurnTexture(const Surface& src, int width, int height, int offsetU, int offsetV,
                 uint16_t* out) {
  static const auto chosen = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? TurnTextureAvx2 : TurnTextureBase;
  }();
  chosen(src, width, height, offsetU, offsetV, out);
}
#else
void TurnTexture(const Surface& src, int width, int height, int offsetU, int offsetV,
                 uint16_t* out) {
  TurnRows<Pixels8>(src, width, height, offsetU, offsetV, out);
}
void RunRow(uint16_t* row, int width, const uint32_t* run, const uint32_t* last, uint32_t whole,
            const uint16_t* texture) {
  RunBlocks<Pixels8>(row, width, run, last, whole, texture);
}
#endif

struct Centre {
  int64_t x = 0, y = 0;
};

// Depth scale by kind, with T the texture's height over the period's view; other kinds keep
// the previous entry's. Divisions are real ones: a divisor of 0 gives an infinite scale.
double Depth(int kind, double T, int64_t adx, int64_t ady, double previous) {
  switch (kind) {
    case 0:
      return T / 32;
    case 1:
      return T / ((static_cast<double>(ady) + 1) / 10);
    case 2:
      return T / ((static_cast<double>(adx) + 1) / 10);
    case 3:
      return T / static_cast<double>(std::max(adx, ady));
    case 4:
      return T / (static_cast<double>(adx + ady) / 2);
    case 5:
      return T / static_cast<double>(std::min(adx, ady));
    default:
      return previous;
  }
}

double Distance(int kind, int64_t dx, int64_t dy, const Centre& c, double previous) {
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  switch (kind) {
    case 0:
      return std::sqrt(static_cast<double>(dx * dx + dy * dy));
    case 1:
      return static_cast<double>(std::max(adx, ady));
    case 2:
      return static_cast<double>(adx + ady) / 2;
    case 3:
      return static_cast<double>(std::min(adx, ady));
    case 4:
      return static_cast<double>(adx);
    case 5:
      return static_cast<double>(ady);
    case 6:
      return static_cast<double>(c.x);
    default:
      return previous;
  }
}

}  // namespace

void BuildTunnel(int texWidth, int texHeight, int tableWidth, int tableHeight, int centreX,
                 int centreY, int period, int centreMotion, int distanceKind, int depthKind) {
  // The table has 640 x 480 entries of two 16-bit coordinates; a size it cannot hold leaves
  // the previous table as it was.
  if (texWidth < 1 || texHeight < 1 || texWidth > INT16_MAX || texHeight > INT16_MAX) return;
  if (tableWidth < 1 || tableHeight < 1 || int64_t{tableWidth} * tableHeight > kTunnelEntries)
    return;
  TunnelState& s = state;
  if (!s.tunnelTable) s.tunnelTable = std::make_unique<TunnelEntry[]>(kTunnelEntries);
  const bool narrow = NarrowIndex(texWidth, texHeight);
  if (narrow && !s.tunnelIndex16) s.tunnelIndex16 = std::make_unique<uint16_t[]>(kTunnelEntries);
  if (!narrow && !s.tunnelIndex) s.tunnelIndex = std::make_unique<uint32_t[]>(kTunnelEntries);
  Centre c{centreX == -1 ? tableWidth / 2 : centreX, centreY == -1 ? tableHeight / 2 : centreY};
  if (period == -1) period = 8;
  if (period < 2) period = 2;
  const double T = texHeight / (2 * std::tan(M_PI / period / 2));
  if (centreMotion == 1) c.y = tableHeight;
  if (centreMotion == 3) c.x = tableWidth;
  if (centreMotion == 4) c.x = 0;
  double D = 0, K = 0;
  for (int j = 0; j < tableHeight; ++j) {
    if (centreMotion == 1) --c.y;
    if (centreMotion == 2) c.x = tableWidth;
    if (centreMotion == 3 && c.x > 0) --c.x;
    if (centreMotion == 4 && c.x < tableWidth) ++c.x;
    TunnelEntry* row = s.tunnelTable.get() + static_cast<size_t>(j) * tableWidth;
    const size_t first = static_cast<size_t>(j) * tableWidth;
    for (int i = 0; i < tableWidth; ++i) {
      if (centreMotion == 2) --c.x;
      const int64_t dx = i - c.x, dy = j - c.y;
      D = Distance(distanceKind, dx, dy, c, D);
      K = std::fabs(Depth(depthKind, T, std::llabs(dx), std::llabs(dy), K));
      const double reach = std::sqrt(static_cast<double>(c.x) * static_cast<double>(c.x) +
                                     static_cast<double>(c.y) * static_cast<double>(c.y));
      const int u = static_cast<int>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) *
                                     texWidth / (2 * M_PI));
      // At the centre (D of 0) and where the depth divided by 0 the depth is not a number:
      // such an entry shows the texture's first row.
      int v = 0;
      if (!geometry::TruncToInt(K * (reach - D) / D, &v)) v = 0;
      row[i].u = static_cast<int16_t>(Wrap(u, texWidth));
      row[i].v = static_cast<int16_t>(Wrap(v, texHeight));
      const uint32_t index = TexelIndex(row[i].u, row[i].v, texWidth, texHeight);
      if (narrow)
        s.tunnelIndex16[first + i] = static_cast<uint16_t>(index);
      else
        s.tunnelIndex[first + i] = index;
    }
  }
  if (RunsFit(texWidth, texHeight, tableWidth))
    MakeRuns(&s, s.tunnelIndex16.get(), tableWidth, tableHeight);
  s.tunnelTexWidth = texWidth;
  s.tunnelTexHeight = texHeight;
  s.tunnelWidth = tableWidth;
  s.tunnelHeight = tableHeight;
}

int DrawTunnel(int x, int y, int offsetU, int offsetV, int obj) {
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  const TunnelState& s = state;
  const Surface& src = lock.src();
  Surface& dst = lock.dst();
  // Nothing to draw without a table, or from a texture larger than the draw object.
  if (!s.tunnelTable || s.tunnelWidth == 0 || s.tunnelTexWidth > src.width ||
      s.tunnelTexHeight > src.height)
    return 1;
  // Clipped to the back buffer.
  const geometry::Span cols =
      geometry::Span{0, s.tunnelWidth}.Meet({-int64_t{x}, dst.width - int64_t{x}});
  const geometry::Span rows =
      geometry::Span{0, s.tunnelHeight}.Meet({-int64_t{y}, dst.height - int64_t{y}});
  if (cols.Empty() || rows.Empty()) return 1;
  const int width = s.tunnelTexWidth, height = s.tunnelTexHeight;
  std::vector<uint16_t>& turned = Turned();
  turned.resize(static_cast<size_t>(width) * height);
  TurnTexture(src, width, height, static_cast<int>(Wrap(offsetU, width)),
              static_cast<int>(Wrap(offsetV, height)), turned.data());
  const int count = static_cast<int>(cols.to - cols.from);
  const uint16_t* texture = turned.data();
  // Whole rows walk the runs; rows cut at the sides look up every entry.
  const bool narrow = NarrowIndex(width, height);
  const bool wholeRows = RunsFit(width, height, s.tunnelWidth) && count == s.tunnelWidth;
  for (int64_t j = rows.from; j < rows.to; ++j) {
    uint16_t* to = dst.Row(static_cast<int>(y + j)) + (x + cols.from);
    const int64_t first = j * s.tunnelWidth + cols.from;
    if (wholeRows)
      RunRow(to, count, s.tunnelRuns.data() + s.tunnelRowRuns[j],
             s.tunnelRuns.data() + s.tunnelRowRuns[j + 1], s.tunnelRowWhole[j], texture);
    else if (narrow)
      LookUpRow(to, s.tunnelIndex16.get() + first, count, texture);
    else
      LookUpRow(to, s.tunnelIndex.get() + first, count, texture);
  }
  return 1;
}

}  // namespace vuDraw
