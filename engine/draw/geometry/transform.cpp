// The row-based transformed blits. Every source row is one clipped, keyed copy one pixel high
// (the roll's rows are opaque), so clipping, keys and lost surfaces are those of the plain
// copies. Each effect advances its own phase or scroll after drawing; rows and positions are
// reckoned in 64 bits so outside arguments cannot overflow, and saturate at the int range.
// Rows whose destination lies outside clipRect or the back buffer would be clipped away
// whole, so the loops do not visit them: a block of a billion rows costs only what shows.
#include "draw/geometry/transform.h"

#include <cmath>
#include <cstdint>

#include "base/system.h"
#include "draw/draw.h"
#include "draw/geometry/geometry_frame.h"
#include "draw/geometry/geometry_math.h"

namespace vuDraw {
namespace {

using geometry::Saturate;
using geometry::Span;
using geometry::TruncSaturated;

// Destination rows a copy can reach: inside clipRect and inside the back buffer.
Span ShownRows() {
  const int height = state.backBuffer ? state.backBuffer->height : 0;
  return geometry::ClipRows().Meet({0, height});
}

// The counters n in [from, to) whose destination row first + (n - from) can show.
Span ShownCounters(int64_t from, int64_t to, int64_t first) {
  const Span shown = ShownRows();
  const Span n = Span{from, to}.Meet({shown.from - first + from, shown.to - first + from});
  return n.Empty() ? Span{to, to} : n;
}

void Row(int64_t x, int64_t y, int obj, int srcLeft, int64_t row, int srcRight) {
  const int r = Saturate(row);
  if (r == INT_MAX) return;  // no row below it to end the rectangle
  Draw(Saturate(x), Saturate(y), obj, srcLeft, r, srcRight, r + 1);
}

// Rows drawn one below the other at the same x from consecutive source rows are one copy of
// their rectangle: the clipping and the key give the same pixels as a copy a row, and a wave
// whose offset changes slowly costs a few copies instead of one a row. A row the draw object
// does not have would be refused alone, so it is left out and ends the run.
class RowRuns {
 public:
  RowRuns(int obj, int srcLeft, int srcRight) : obj_(obj), srcLeft_(srcLeft), srcRight_(srcRight) {
    const Surface* s = ObjectSurface(obj);
    sourceHeight_ = s != nullptr ? s->height : 0;
  }
  ~RowRuns() { Flush(); }
  RowRuns(const RowRuns&) = delete;
  RowRuns& operator=(const RowRuns&) = delete;

  // Destination rows must be ones that can show (inside clipRect and the back buffer).
  void Add(int64_t x, int64_t y, int64_t row) {
    if (row < 0 || row >= sourceHeight_) {
      Flush();
      return;
    }
    if (count_ > 0 && x == x_ && y == y_ + count_ && row == row_ + count_) {
      ++count_;
      return;
    }
    Flush();
    x_ = x, y_ = y, row_ = row, count_ = 1;
  }
  void Flush() {
    if (count_ == 0) return;
    Draw(Saturate(x_), Saturate(y_), obj_, srcLeft_, static_cast<int>(row_), srcRight_,
         static_cast<int>(row_ + count_));
    count_ = 0;
  }

 private:
  int obj_;
  int srcLeft_, srcRight_;
  int64_t sourceHeight_ = 0;
  int64_t x_ = 0, y_ = 0, row_ = 0, count_ = 0;
};

double CosineOfDegrees(int64_t k) { return std::cos(static_cast<double>(k) * 2.0 * M_PI / 360.0); }

// cos(k degrees) for the k a wave meets, each worked out once: the very values the call
// would give (k and k + 360 need not give the same last bit, so there is no folding).
constexpr int64_t kFirstCached = -1024, kCached = 4096;
double CachedCosine(int64_t k) {
  static double values[kCached];
  static bool known[kCached];
  if (k < kFirstCached || k >= kFirstCached + kCached) return CosineOfDegrees(k);
  const size_t at = static_cast<size_t>(k - kFirstCached);
  if (!known[at]) values[at] = CosineOfDegrees(k), known[at] = true;
  return values[at];
}

// The horizontal offset of the wave at row counter r: k = r / rowsPerDegree + (int)phase
// (r + (int)phase when rowsPerDegree is 0), and (int)(cos(k degrees) x amplitude).
int WaveOffset(int64_t r, int rowsPerDegree, float phase, int amplitude) {
  const int64_t k = (rowsPerDegree != 0 ? r / rowsPerDegree : r) + TruncSaturated(phase);
  return static_cast<int>(CachedCosine(k) * amplitude);
}

float Seconds() { return vuSystem::state.frameSeconds; }

// A phase in degrees goes round once it reaches 360; it has no lower wrap.
void AdvanceDegrees(float* phase, float speed) {
  *phase += Seconds() * speed;
  if (*phase >= 360) *phase -= 360;
}

// A scroll of a block of H rows moves backwards and stays within [0, H).
void AdvanceRows(float* scroll, float speed, int64_t H) {
  *scroll -= Seconds() * speed;
  if (*scroll < 0) *scroll += H;
  if (*scroll >= H) *scroll -= H;
}

// The roll's drum: source row k reaches down to frame row Edge(k), and is drawn on the rows
// from the edge before it + 1 to its own (none when the edge fell). On each half turn, between
// multiples of pi, the cosine and so the edge move one way only.
struct Drum {
  int64_t H;
  float phase;
  double Angle(int64_t k) const {
    const float turn = static_cast<float>(k) + phase;
    return static_cast<double>(turn) * 2.0 * M_PI / static_cast<double>(H - 1);
  }
  int64_t Edge(int64_t k) const {
    const int64_t half = H / 2;
    return TruncSaturated(static_cast<double>(half) +
                          std::cos(Angle(k)) * static_cast<double>(half));
  }
  // The half turns can be told apart (the angle is a number) and are few.
  bool Searchable() const {
    const double a = Angle(0), b = Angle(H - 1);
    return std::isfinite(a) && std::isfinite(b) && (b - a) / M_PI < 16;
  }
  // The least k in [from, to) with pred(k), or to; pred is false then true along k.
  template <typename Pred>
  static int64_t First(int64_t from, int64_t to, Pred pred) {
    while (from < to) {
      const int64_t mid = from + (to - from) / 2;
      if (pred(mid))
        to = mid;
      else
        from = mid + 1;
    }
    return from;
  }
};

template <typename Put>
void RollEveryRow(const Drum& drum, Span shown, Put put) {
  int64_t next = 0;
  for (int64_t k = 0; k < drum.H; ++k) {
    const int64_t e = drum.Edge(k);
    const Span t = Span{next, e + 1}.Meet(shown);
    for (int64_t r = t.from; r < t.to; ++r) put(k, r);
    next = e + 1;  // on the drum's far side e falls, and those rows stay hidden
  }
}

// A phase that is not a number turns no drum: every edge is the same, so only k = 0 draws.
template <typename Put>
void RollStill(const Drum& drum, Span shown, Put put) {
  const Span t = Span{0, drum.Edge(0) + 1}.Meet(shown);
  for (int64_t r = t.from; r < t.to; ++r) put(0, r);
}

// The same draws for the rows that show, in the same order of k. On a half turn where the
// edge rises, frame row t is drawn by the first k whose edge reaches t, if the edge before it
// had not; where it falls, only the half turn's first k can draw.
template <typename Put>
void RollShownRows(const Drum& drum, Span shown, Put put) {
  const auto edgeBefore = [&](int64_t k) { return k == 0 ? -1 : drum.Edge(k - 1); };
  const double start = std::floor(drum.Angle(0) / M_PI);
  for (double m = start;; m += 1) {
    const int64_t from =
        Drum::First(0, drum.H, [&](int64_t k) { return drum.Angle(k) >= m * M_PI; });
    if (from >= drum.H) break;
    const int64_t to =
        Drum::First(from, drum.H, [&](int64_t k) { return drum.Angle(k) >= (m + 1) * M_PI; });
    const bool rising = std::fmod(std::fabs(m), 2.0) == 1.0;  // cos rises from pi to 2 pi
    if (!rising) {
      const Span t = Span{edgeBefore(from) + 1, drum.Edge(from) + 1}.Meet(shown);
      for (int64_t r = t.from; r < t.to; ++r) put(from, r);
    } else {
      for (int64_t r = shown.from; r < shown.to; ++r) {
        const int64_t k = Drum::First(from, to, [&](int64_t q) { return drum.Edge(q) >= r; });
        if (k < to && edgeBefore(k) < r) put(k, r);
      }
    }
    if (to >= drum.H) break;
  }
}

}  // namespace

void DrawWave(int x, int y, int amplitude, int rowsPerDegree, float speed, int obj, int srcLeft,
              int srcTop, int srcRight, int srcBottom, int interlaced) {
  TransformState& s = state;
  const Span rows = ShownCounters(srcTop, srcBottom, y);
  // The sign flips for the rows left out too; a block without rows flips it for none.
  const bool flips = interlaced != 0 && srcBottom > srcTop;
  if (flips && (rows.from - srcTop) % 2 != 0) s.waveRowSign = -s.waveRowSign;
  RowRuns runs(obj, srcLeft, srcRight);
  for (int64_t r = rows.from; r < rows.to; ++r) {
    int64_t o = WaveOffset(r, rowsPerDegree, s.wavePhase, amplitude);
    if (interlaced != 0) {
      o *= s.waveRowSign;
      s.waveRowSign = -s.waveRowSign;
    }
    runs.Add(x + o, y + r - srcTop, r);
  }
  runs.Flush();
  if (flips && (srcBottom - rows.to) % 2 != 0) s.waveRowSign = -s.waveRowSign;
  AdvanceDegrees(&s.wavePhase, speed);
}

void DrawTiledScroll(float speedX, float speedY, int obj, int srcLeft, int srcTop, int srcRight,
                     int srcBottom) {
  TransformState& s = state;
  const int64_t W = int64_t{srcRight} - srcLeft, H = int64_t{srcBottom} - srcTop;
  if (W > 0 && H > 0) {
    const int64_t ox = TruncSaturated(s.tiledScrollX), oy = TruncSaturated(s.tiledScrollY);
    for (int64_t j = 0; j <= state.screenHeight / H + 1; ++j)
      for (int64_t i = 0; i <= state.screenWidth / W + 1; ++i)
        Draw(Saturate(i * W + ox), Saturate(j * H + oy), obj, srcLeft, srcTop, srcRight, srcBottom);
  }
  s.tiledScrollX += Seconds() * speedX;
  s.tiledScrollY += Seconds() * speedY;
  // Back into [-W, 0] and [-H, 0] (for speeds below a tile a frame).
  if (s.tiledScrollX < -W) s.tiledScrollX += W;
  if (s.tiledScrollX > 0) s.tiledScrollX -= W;
  if (s.tiledScrollY < -H) s.tiledScrollY += H;
  if (s.tiledScrollY > 0) s.tiledScrollY -= H;
}

void DrawWaveScroll(int x, int y, int amplitude, int rowsPerDegree, float waveSpeed,
                    float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                    int srcBottom) {
  TransformState& s = state;
  const int64_t H = int64_t{srcBottom} - srcTop;
  const int64_t scroll = TruncSaturated(s.waveScrollRows);
  const Span rows = ShownCounters(srcTop, srcBottom, int64_t{y} + srcTop);
  RowRuns runs(obj, srcLeft, srcRight);
  for (int64_t r = rows.from; r < rows.to; ++r) {
    const int o = WaveOffset(r, rowsPerDegree, s.waveScrollPhase, amplitude);
    int64_t row = scroll + r;
    if (row >= srcBottom) row -= H;
    // y is where source row 0 would lie, so row r goes to y + r.
    runs.Add(int64_t{x} + o, y + r, row);
  }
  runs.Flush();
  AdvanceDegrees(&s.waveScrollPhase, waveSpeed);
  AdvanceRows(&s.waveScrollRows, scrollSpeed, H);
}

void DrawTiledWaveScroll(int yTop, int yBottom, int amplitude, int rowsPerDegree, float waveSpeed,
                         float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                         int srcBottom) {
  TransformState& s = state;
  const int64_t W = int64_t{srcRight} - srcLeft, H = int64_t{srcBottom} - srcTop;
  // A tile without width or height has nothing to repeat.
  if (W > 0 && H > 0) {
    const int64_t scroll = TruncSaturated(s.tiledWaveRows);
    const int64_t columns = state.screenWidth / W + 1;
    const Span rows = ShownCounters(0, int64_t{yBottom} - yTop, yTop);
    for (int64_t k = rows.from; k < rows.to; ++k) {
      int64_t row = k % H + scroll;
      if (row > H - 1) row -= H;
      const int o = WaveOffset(k, rowsPerDegree, s.tiledWavePhase, amplitude);
      for (int64_t n = 0; n <= columns; ++n)
        Row(n * W + o - amplitude, yTop + k, obj, srcLeft, srcTop + row, srcRight);
    }
  }
  AdvanceDegrees(&s.tiledWavePhase, waveSpeed);
  AdvanceRows(&s.tiledWaveRows, scrollSpeed, H);
}

void DrawRowBlocks(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                   int srcBottom) {
  if (step < 1) return;  // no group could ever end
  // Counters r run past srcBottom by up to step - 1 for the last group.
  const Span shown = ShownCounters(srcTop, int64_t{srcBottom} + step - 1, y);
  for (int64_t g = srcTop; g < srcBottom; g += step) {
    if (g + step <= shown.from) {  // the whole group is above what shows
      g += (shown.from - g) / step * step - step;
      continue;
    }
    if (g >= shown.to) break;
    for (int64_t r = std::max(g, shown.from); r < std::min(g + step, shown.to); ++r)
      Row(x, y + r - srcTop, obj, srcLeft, g, srcRight);
  }
}

void DrawSkipRows(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                  int srcBottom) {
  if (step > 0) {
    const Span shown = ShownCounters(srcTop, srcBottom, y);
    int64_t r = int64_t{srcTop} + step;
    if (r < shown.from) r += (shown.from - r) / step * step;
    for (; r < std::min<int64_t>(srcBottom, shown.to); r += step)
      Row(x, y + r - srcTop, obj, srcLeft, r, srcRight);
    return;
  }
  if (step == 0) return;
  // Random gaps of 1 to -step rows, drawn anew on every call. Every gap takes its random
  // number, shown or not; only the rows that show are drawn, and gaps of always 1 (step -1)
  // are passed over at once.
  const int64_t most = -int64_t{step};
  const Span shown = ShownCounters(srcTop, srcBottom, y);
  int64_t r = int64_t{srcTop} + vuSystem::Rand() % most + 1;
  if (most == 1) {
    if (r < shown.from) {
      vuSystem::SkipRand(static_cast<uint64_t>(shown.from - r));
      r = shown.from;
    }
    for (; r < shown.to; r += vuSystem::Rand() % most + 1)
      Row(x, y + r - srcTop, obj, srcLeft, r, srcRight);
    if (r < srcBottom) vuSystem::SkipRand(static_cast<uint64_t>(srcBottom - r));
    return;
  }
  for (; r < srcBottom; r += vuSystem::Rand() % most + 1)
    if (r >= shown.from && r < shown.to) Row(x, y + r - srcTop, obj, srcLeft, r, srcRight);
}

void DrawJitter(int x, int y, int amount, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom) {
  if (amount <= 0) {
    Draw(x, y, obj, srcLeft, srcTop, srcRight, srcBottom);
    return;
  }
  // Every row takes one random number; the rows that do not show take theirs at once.
  const int64_t span = 2 * int64_t{amount};
  const Span shown = ShownCounters(srcTop, srcBottom, y);
  if (srcBottom <= srcTop) return;
  vuSystem::SkipRand(static_cast<uint64_t>(shown.from - srcTop));
  for (int64_t r = shown.from; r < shown.to; ++r) {
    const int64_t shift = vuSystem::Rand() % span - amount;
    Row(x + shift, y + r - srcTop, obj, srcLeft, r, srcRight);
  }
  vuSystem::SkipRand(static_cast<uint64_t>(srcBottom - shown.to));
}

void DrawRoll(int x, int y, int forward, float speed, int obj, int srcLeft, int srcTop,
              int srcRight, int srcBottom) {
  TransformState& s = state;
  const int64_t H = int64_t{srcBottom} - srcTop;
  // A drum needs two rows at least: the period is H - 1 rows.
  if (H >= 2) {
    const Drum drum{H, s.rollPhase};
    const Span shown = ShownCounters(0, H + 1, y);
    const auto put = [&](int64_t k, int64_t t) {
      const int row = Saturate(srcTop + k);
      DrawOpaque(x, Saturate(y + t), obj, srcLeft, row, srcRight, row + 1);
    };
    // A drum of a few screens' rows is walked row by row; a taller one is searched for the
    // rows that show, so its cost follows the screen, not the block.
    if (H <= 4 * (shown.to - shown.from) + 256)
      RollEveryRow(drum, shown, put);
    else if (!std::isfinite(drum.Angle(0)))
      RollStill(drum, shown, put);
    else if (drum.Searchable())
      RollShownRows(drum, shown, put);
    else
      RollEveryRow(drum, shown, put);
  }
  if (forward == 0) {
    s.rollPhase -= Seconds() * speed;
    if (s.rollPhase < 0) s.rollPhase += H;
  } else {
    s.rollPhase += Seconds() * speed;
    if (s.rollPhase >= H) s.rollPhase -= H;
  }
}

}  // namespace vuDraw
