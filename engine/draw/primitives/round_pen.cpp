// The stroke of one segment as cairo builds and fills it: the two offset sides, a fan of pen
// vertices round each end, edges cut to the limits box when the stroke reaches past the target,
// then rows sampled at the pixel centres with the winding rule. Every step keeps cairo's own
// integer arithmetic, so the pixels are those of the library's mask.
#include "draw/primitives/round_pen.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace vuDraw {

int32_t FixedFromDouble(double v) {
  // Adding 1.5 x 2^44 leaves the value's 24.8 fixed point in the low word, rounded to nearest.
  const double magic = v + 26388279066624.0;
  uint64_t bits = 0;
  std::memcpy(&bits, &magic, sizeof bits);
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

namespace {

constexpr double kTolerance = 0.1;  // the library's default, which sets the pen's vertex count
constexpr int kMaxVertices = 64;
constexpr int kMaxEdges = 512;

// Whole pixels of a fixed value: the pixel whose centre a sample at f takes.
int64_t RoundDown(int64_t f) { return (f + 127) >> 8; }
int32_t FloorPixel(int32_t f) { return f >> 8; }
int32_t CeilPixel(int32_t f) { return static_cast<int32_t>((int64_t(f) + 255) >> 8); }

struct Slope {
  int32_t dx = 0;
  int32_t dy = 0;
};

Slope Negate(Slope s) { return {-s.dx, -s.dy}; }

// The library's slope order: by the cross product, zero vectors above all others, and of two
// opposite vectors the one pointing right (or down) first.
int Compare(Slope a, Slope b) {
  const int64_t l = int64_t(a.dy) * b.dx, r = int64_t(b.dy) * a.dx;
  if (l != r) return l < r ? -1 : 1;
  const bool aZero = a.dx == 0 && a.dy == 0, bZero = b.dx == 0 && b.dy == 0;
  if (aZero && bZero) return 0;
  if (aZero) return 1;
  if (bZero) return -1;
  if ((a.dx ^ b.dx) < 0 || (a.dy ^ b.dy) < 0) return a.dx > 0 || (a.dx == 0 && a.dy > 0) ? -1 : 1;
  return 0;
}

// The pen: a polygon of points round a circle of half the width, with the slopes of its sides.
struct Pen {
  int count = 0;
  std::array<FixedPoint, kMaxVertices> vertex{};
  std::array<Slope, kMaxVertices> in{};   // from the vertex before
  std::array<Slope, kMaxVertices> out{};  // to the vertex after
};

int VerticesNeeded(double radius) {
  if (kTolerance >= 4 * radius) return 1;
  if (kTolerance >= radius) return 4;
  int n = static_cast<int>(std::ceil(2 * M_PI / std::acos(1 - kTolerance / radius)));
  if (n % 2) ++n;
  return std::max(n, 4);
}

Pen MakePen(int width) {
  Pen pen;
  const double radius = width / 2.0;
  pen.count = std::min(VerticesNeeded(radius), kMaxVertices);
  for (int i = 0; i < pen.count; ++i) {
    const double theta = 2 * M_PI * i / static_cast<double>(pen.count);
    pen.vertex[i] = {FixedFromDouble(radius * std::cos(theta)),
                     FixedFromDouble(radius * std::sin(theta))};
  }
  for (int i = 0; i < pen.count; ++i) {
    const FixedPoint& prev = pen.vertex[(i + pen.count - 1) % pen.count];
    const FixedPoint& v = pen.vertex[i];
    const FixedPoint& next = pen.vertex[(i + 1) % pen.count];
    pen.in[i] = {v.x - prev.x, v.y - prev.y};
    pen.out[i] = {next.x - v.x, next.y - v.y};
  }
  return pen;
}

const Pen& PenOf(int width) {
  static const std::array<Pen, kTracedPenLimit + 1> pens = [] {
    std::array<Pen, kTracedPenLimit + 1> all{};
    for (int w = 1; w <= kTracedPenLimit; ++w) all[w] = MakePen(w);
    return all;
  }();
  return pens[width];
}

// The pen vertices a counter-clockwise fan walks from direction in round to direction out: the
// first, and the one it stops before.
void FanVertices(const Pen& pen, Slope in, Slope out, int* start, int* stop) {
  int lo = 0, hi = pen.count, i = (lo + hi) >> 1;
  do {
    if (Compare(in, pen.out[i]) < 0)
      lo = i;
    else
      hi = i;
    i = (lo + hi) >> 1;
  } while (hi - lo > 1);
  if (Compare(in, pen.out[i]) < 0 && ++i == pen.count) i = 0;
  *start = i;
  if (Compare(pen.in[i], out) <= 0) {
    lo = i;
    hi = i + pen.count;
    i = (lo + hi) >> 1;
    do {
      const int j = i >= pen.count ? i - pen.count : i;
      if (Compare(out, pen.out[j]) > 0)
        hi = i;
      else
        lo = i;
      i = (lo + hi) >> 1;
    } while (hi - lo > 1);
    if (i >= pen.count) i -= pen.count;
  }
  *stop = i;
}

struct Box {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Holds(FixedPoint p) const { return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2; }
};

// The point of the line p1-p2 at y (or x), as the library finds it: truncated, not floored.
int32_t XForY(FixedPoint p1, FixedPoint p2, int32_t y) {
  if (y == p1.y) return p1.x;
  if (y == p2.y) return p2.x;
  const int64_t dy = int64_t(p2.y) - p1.y;
  if (dy == 0) return p1.x;
  return static_cast<int32_t>(p1.x + (int64_t(y) - p1.y) * (int64_t(p2.x) - p1.x) / dy);
}

int32_t YForX(FixedPoint p1, FixedPoint p2, int32_t x) {
  if (x == p1.x) return p1.y;
  if (x == p2.x) return p2.y;
  const int64_t dx = int64_t(p2.x) - p1.x;
  if (dx == 0) return p1.y;
  return static_cast<int32_t>(p1.y + (int64_t(x) - p1.x) * (int64_t(p2.y) - p1.y) / dx);
}

struct Edge {
  FixedPoint p1, p2;            // the edge's line, p1 the upper end
  int32_t top = 0, bottom = 0;  // the part of it that counts
  int dir = 0;
};

// The outline's edges and their extent. With limits, each edge is cut to the limits box, the
// parts beside it replaced by its left or right side, which keeps every winding inside the box.
class Outline {
 public:
  void Reset(bool limited, Box limits) {
    limited_ = limited;
    limits_ = limits;
    extent_ = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    count_ = 0;
  }

  void Add(FixedPoint p1, FixedPoint p2, int dir) {
    if (p1.y == p2.y) return;  // level edges cross no row
    if (p1.y > p2.y) {
      std::swap(p1, p2);
      dir = -dir;
    }
    if (!limited_) {
      Keep(p1, p2, p1.y, p2.y, dir);
      return;
    }
    if (p2.y <= limits_.y1 || p1.y >= limits_.y2) return;
    Cut(p1, p2, p1.y, p2.y, dir);
  }

  const Edge* begin() const { return edges_; }
  const Edge* end() const { return edges_ + count_; }
  const Box& extent() const { return extent_; }
  bool empty() const { return count_ == 0; }

 private:
  void Keep(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir) {
    if (count_ == kMaxEdges) return;
    edges_[count_++] = {p1, p2, top, bottom, dir};
    extent_.y1 = std::min(extent_.y1, top);
    extent_.y2 = std::max(extent_.y2, bottom);
    // The library widens the extent by an end's row only when the end's own column lies
    // outside it.
    if (p1.x < extent_.x1 || p1.x > extent_.x2) Widen(top == p1.y ? p1.x : XForY(p1, p2, top));
    if (p2.x < extent_.x1 || p2.x > extent_.x2)
      Widen(bottom == p2.y ? p2.x : XForY(p1, p2, bottom));
  }

  void Widen(int32_t x) {
    extent_.x1 = std::min(extent_.x1, x);
    extent_.x2 = std::max(extent_.x2, x);
  }

  void Cut(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir) {
    const Box& l = limits_;
    if (top >= l.y2 || bottom <= l.y1) return;
    const FixedPoint leftTop{l.x1, l.y1}, leftBottom{l.x1, l.y2};
    const FixedPoint rightTop{l.x2, l.y1}, rightBottom{l.x2, l.y2};
    int32_t topY = std::max(top, l.y1), botY = std::min(bottom, l.y2);
    const int32_t left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    if (l.x1 <= left && right <= l.x2) {
      Keep(p1, p2, topY, botY, dir);
      return;
    }
    if (right <= l.x1) {
      Keep(leftTop, leftBottom, topY, botY, dir);
      return;
    }
    if (l.x2 <= left) {
      Keep(rightTop, rightBottom, topY, botY, dir);
      return;
    }
    if ((p1.x <= p2.x) == (p1.y <= p2.y)) {  // running down to the right
      int32_t leftY = topY;
      if (left < l.x1) {
        leftY = YForX(p1, p2, l.x1);
        if (XForY(p1, p2, leftY) < l.x1) ++leftY;
      }
      leftY = std::min(leftY, botY);
      if (topY < leftY) {
        Keep(leftTop, leftBottom, topY, leftY, dir);
        topY = leftY;
      }
      int32_t rightY = botY;
      if (right > l.x2) {
        rightY = YForX(p1, p2, l.x2);
        if (XForY(p1, p2, rightY) > l.x2) --rightY;
      }
      rightY = std::max(rightY, topY);
      if (botY > rightY) {
        Keep(rightTop, rightBottom, rightY, botY, dir);
        botY = rightY;
      }
    } else {
      int32_t rightY = topY;
      if (right > l.x2) {
        rightY = YForX(p1, p2, l.x2);
        if (XForY(p1, p2, rightY) > l.x2) ++rightY;
      }
      rightY = std::min(rightY, botY);
      if (topY < rightY) {
        Keep(rightTop, rightBottom, topY, rightY, dir);
        topY = rightY;
      }
      int32_t leftY = botY;
      if (left < l.x1) {
        leftY = YForX(p1, p2, l.x1);
        if (XForY(p1, p2, leftY) < l.x1) --leftY;
      }
      leftY = std::max(leftY, topY);
      if (botY > leftY) {
        Keep(leftTop, leftBottom, leftY, botY, dir);
        botY = leftY;
      }
    }
    if (topY != botY) Keep(p1, p2, topY, botY, dir);
  }

  bool limited_ = false;
  Box limits_;
  Box extent_;
  Edge edges_[kMaxEdges];
  int count_ = 0;
};

// A run of outline points, each joined to the one before by an edge of the run's direction.
class Contour {
 public:
  Contour(Outline* outline, int dir) : outline_(outline), dir_(dir) {}
  void Add(FixedPoint p) {
    if (any_) {
      outline_->Add(last_, p, dir_);
    } else {
      first_ = p;
      any_ = true;
    }
    last_ = p;
  }
  FixedPoint first() const { return first_; }

 private:
  Outline* outline_;
  int dir_;
  bool any_ = false;
  FixedPoint first_, last_;
};

// Where the pen stands: its centre, the ends of its offset across the direction of travel.
struct Face {
  FixedPoint point, cw, ccw;
  Slope vector;
};

Face FaceAt(FixedPoint p, Slope s, double half) {
  double ux = s.dx / 256.0, uy = s.dy / 256.0;
  if (ux == 0) {
    uy = uy > 0 ? 1.0 : -1.0;
  } else if (uy == 0) {
    ux = ux > 0 ? 1.0 : -1.0;
  } else {
    const double length = std::hypot(ux, uy);
    ux /= length;
    uy /= length;
  }
  const FixedPoint offset{FixedFromDouble(-uy * half), FixedFromDouble(ux * half)};
  Face f;
  f.point = p;
  f.ccw = {p.x + offset.x, p.y + offset.y};
  f.cw = {p.x - offset.x, p.y - offset.y};
  f.vector = s;
  return f;
}

class Stroker {
 public:
  Stroker(const Pen& pen, Outline* outline, bool limited, Box bounds)
      : pen_(pen), outline_(outline), limited_(limited), bounds_(bounds) {}

  // The round end at face f, facing along its vector, onto c.
  void Cap(const Face& f, Contour* c) const {
    Fan(f.vector, Negate(f.vector), f.point, c);
    c->Add(f.cw);
  }
  // The round end at the start, facing back along the vector.
  void LeadingCap(const Face& f, Contour* c) const {
    Fan(Negate(f.vector), f.vector, f.point, c);
    c->Add(f.ccw);
  }

  void Segment(FixedPoint a, FixedPoint b, double half) {
    const Slope s{b.x - a.x, b.y - a.y};
    const Face start = FaceAt(a, s, half);
    Face end = start;
    end.point = b;
    end.ccw = {start.ccw.x + s.dx, start.ccw.y + s.dy};
    end.cw = {start.cw.x + s.dx, start.cw.y + s.dy};
    Contour ccw(outline_, -1);
    ccw.Add(start.ccw);
    ccw.Add(end.ccw);
    Cap(end, &ccw);
    Contour back(outline_, -1);
    back.Add(start.cw);
    LeadingCap(start, &back);
    Contour cw(outline_, 1);
    cw.Add(start.cw);
    cw.Add(end.cw);
  }

  // A segment of no length: the whole pen, as both ends of a level face.
  void Dot(FixedPoint a, double half) {
    const Face f = FaceAt(a, {256, 0}, half);
    Contour c(outline_, -1);
    LeadingCap(f, &c);
    Cap(f, &c);
    c.Add(c.first());
  }

 private:
  void Fan(Slope in, Slope out, FixedPoint mid, Contour* c) const {
    // An end too far outside the limits to reach them gets no fan.
    if (limited_ && !bounds_.Holds(mid)) return;
    int i = 0, stop = 0;
    FanVertices(pen_, in, out, &i, &stop);
    while (i != stop) {
      c->Add({mid.x + pen_.vertex[i].x, mid.y + pen_.vertex[i].y});
      if (i-- == 0) i += pen_.count;
    }
  }

  const Pen& pen_;
  Outline* outline_;
  bool limited_;
  Box bounds_;
};

// An edge crossing rows: its column at the current row as quotient and remainder, and the step.
struct Active {
  int64_t x = 0, rem = 0, stepX = 0, stepRem = 0, dy = 0;
  int rows = 0;
  int dir = 0;
  int first = 0;  // the row it starts on
};

inline void FloorDivide(int64_t a, int64_t b, int64_t* quo, int64_t* rem) {
  *quo = a / b;
  *rem = a % b;
  if (*rem != 0 && ((*rem < 0) != (b < 0))) {
    *quo -= 1;
    *rem += b;
  }
}

// Rows of the box: each row samples the edges just above its pixel centres and takes the
// columns whose centres lie where the winding is not zero; runs that a single column separates
// are joined, as the library's converter joins them.
void Scan(const Outline& outline, Box box, std::vector<Span>* spans) {
  static Active pending[kMaxEdges];
  static Active active[kMaxEdges];
  int count = 0;
  for (const Edge& e : outline) {
    const int64_t top = std::max<int64_t>(RoundDown(e.top), box.y1);
    const int64_t bottom = std::min<int64_t>(RoundDown(e.bottom), box.y2);
    if (bottom <= top) continue;
    Active a;
    a.rows = static_cast<int>(bottom - top);
    a.first = static_cast<int>(top);
    a.dir = e.dir;
    const int64_t dx = int64_t(e.p2.x) - e.p1.x, dy = int64_t(e.p2.y) - e.p1.y;
    if (dx == 0) {
      a.x = e.p1.x;
    } else {
      a.dy = dy;
      FloorDivide(dx * 256, dy, &a.stepX, &a.stepRem);
      FloorDivide((top * 256 + 127 - e.p1.y) * dx, dy, &a.x, &a.rem);
      a.x += e.p1.x;
      a.rem -= dy;
    }
    int at = count++;
    for (; at > 0 && pending[at - 1].first > a.first; --at) pending[at] = pending[at - 1];
    pending[at] = a;
  }
  int next = 0, live = 0, y = 0;
  while (next < count || live > 0) {
    if (live == 0) y = pending[next].first;
    for (; next < count && pending[next].first == y; ++next) {
      int at = live++;
      for (; at > 0 && active[at - 1].x > pending[next].x; --at) active[at] = active[at - 1];
      active[at] = pending[next];
    }
    int64_t start = INT64_MIN;
    int winding = 0;
    for (int i = 0; i < live; ++i) {
      const int64_t end = RoundDown(active[i].x);
      winding += active[i].dir;
      if (winding == 0) {
        const int64_t after = i + 1 < live ? RoundDown(active[i + 1].x) : INT64_MAX;
        if (after > end + 1) {
          const int64_t l = std::max<int64_t>(start, box.x1), r = std::min<int64_t>(end, box.x2);
          if (l < r) spans->push_back({y, static_cast<int>(l), static_cast<int>(r)});
          start = INT64_MIN;
        }
      } else if (start == INT64_MIN) {
        start = end;
      }
    }
    // Step each edge to the next row in place; drop the finished ones, then restore the column
    // order (edges rarely pass each other, so this is mostly one comparison an edge).
    bool finished = false;
    for (int i = 0; i < live; ++i) {
      Active& a = active[i];
      if (--a.rows == 0) {
        finished = true;
        continue;
      }
      if (a.dy == 0) continue;
      a.x += a.stepX;
      a.rem += a.stepRem;
      if (a.rem >= 0) {
        ++a.x;
        a.rem -= a.dy;
      }
    }
    if (finished) {
      int kept = 0;
      for (int i = 0; i < live; ++i)
        if (active[i].rows > 0) active[kept++] = active[i];
      live = kept;
    }
    for (int i = 1; i < live; ++i) {
      if (active[i].x >= active[i - 1].x) continue;
      const Active a = active[i];
      int at = i;
      for (; at > 0 && active[at - 1].x > a.x; --at) active[at] = active[at - 1];
      active[at] = a;
    }
    ++y;
  }
}

}  // namespace

void TraceRoundPen(int width, int height, FixedPoint from, FixedPoint to, int penWidth,
                   std::vector<Span>* spans) {
  if (width <= 0 || height <= 0 || penWidth < 2 || penWidth > kTracedPenLimit) return;
  const Pen& pen = PenOf(penWidth);
  const double half = penWidth / 2.0;
  const int32_t reach = FixedFromDouble(half);
  // The stroke's rough extent (the ends' box grown by half the pen), cut to the target: what the
  // library composites at most.
  const Box rough{
      FloorPixel(std::min(from.x, to.x) - reach), FloorPixel(std::min(from.y, to.y) - reach),
      CeilPixel(std::max(from.x, to.x) + reach), CeilPixel(std::max(from.y, to.y) + reach)};
  const Box bounded{std::max(rough.x1, 0), std::max(rough.y1, 0), std::min(rough.x2, width),
                    std::min(rough.y2, height)};
  if (bounded.x2 <= bounded.x1 || bounded.y2 <= bounded.y1) return;
  // A stroke reaching past the target has its edges cut to what is left.
  const bool limited = rough.x1 < 0 || rough.y1 < 0 || rough.x2 > width || rough.y2 > height;
  const Box limits{bounded.x1 * 256, bounded.y1 * 256, bounded.x2 * 256, bounded.y2 * 256};
  const Box bounds{limits.x1 - reach, limits.y1 - reach, limits.x2 + reach, limits.y2 + reach};
  static Outline outline;
  outline.Reset(limited, limits);
  Stroker stroker(pen, &outline, limited, bounds);
  if (from.x == to.x && from.y == to.y)
    stroker.Dot(from, half);
  else
    stroker.Segment(from, to, half);
  if (outline.empty()) return;
  // Only the rows and columns of the outline's own extent are filled.
  const Box& e = outline.extent();
  const Box box{std::max(bounded.x1, FloorPixel(e.x1)), std::max(bounded.y1, FloorPixel(e.y1)),
                std::min(bounded.x2, CeilPixel(e.x2)), std::min(bounded.y2, CeilPixel(e.y2))};
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
  Scan(outline, box, spans);
}

}  // namespace vuDraw
