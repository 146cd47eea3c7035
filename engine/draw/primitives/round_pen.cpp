// The stroke of one segment as cairo builds it: its pen polygon, the two offset sides and a fan
// of pen vertices round each end, in the library's order, with its boxes for what is composited
// and where edges are cut. Every step keeps the library's own arithmetic, so the scanned outline
// gives the pixels of its mask.
#include "draw/primitives/round_pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "draw/primitives/outline.h"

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

// The whole pixel a fixed value lies in, and the first whole pixel at or past it.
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
  Stroker(const Pen& pen, Outline* outline, bool limited, FixedBox bounds)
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
  FixedBox bounds_;
};

}  // namespace

void TraceRoundPen(int width, int height, FixedPoint from, FixedPoint to, int penWidth,
                   std::vector<Span>* spans) {
  if (width <= 0 || height <= 0 || penWidth < 2 || penWidth > kTracedPenLimit) return;
  const Pen& pen = PenOf(penWidth);
  const double half = penWidth / 2.0;
  const int32_t reach = FixedFromDouble(half);
  // The stroke's rough extent (the ends' box grown by half the pen), cut to the target: what the
  // library composites at most.
  const FixedBox rough{
      FloorPixel(std::min(from.x, to.x) - reach), FloorPixel(std::min(from.y, to.y) - reach),
      CeilPixel(std::max(from.x, to.x) + reach), CeilPixel(std::max(from.y, to.y) + reach)};
  const FixedBox bounded{std::max(rough.x1, 0), std::max(rough.y1, 0), std::min(rough.x2, width),
                         std::min(rough.y2, height)};
  if (bounded.x2 <= bounded.x1 || bounded.y2 <= bounded.y1) return;
  // A stroke reaching past the target has its edges cut to what is left.
  const bool limited = rough.x1 < 0 || rough.y1 < 0 || rough.x2 > width || rough.y2 > height;
  const FixedBox limits{bounded.x1 * 256, bounded.y1 * 256, bounded.x2 * 256, bounded.y2 * 256};
  const FixedBox bounds{limits.x1 - reach, limits.y1 - reach, limits.x2 + reach, limits.y2 + reach};
  static Outline outline;
  outline.Reset(limited, limits);
  Stroker stroker(pen, &outline, limited, bounds);
  if (from.x == to.x && from.y == to.y)
    stroker.Dot(from, half);
  else
    stroker.Segment(from, to, half);
  if (outline.empty()) return;
  // Only the rows and columns of the outline's own extent are filled.
  const FixedBox& e = outline.extent();
  const FixedBox box{std::max(bounded.x1, FloorPixel(e.x1)), std::max(bounded.y1, FloorPixel(e.y1)),
                     std::min(bounded.x2, CeilPixel(e.x2)), std::min(bounded.y2, CeilPixel(e.y2))};
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
  ScanOutline(outline, box, spans);
}

}  // namespace vuDraw
