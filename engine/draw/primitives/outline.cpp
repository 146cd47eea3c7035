// The outline's edges as the library adds them to its polygon, and its scan converter's walk
// down the rows: column by quotient and remainder, the edges kept in column order, the winding
// summed left to right.
#include "draw/primitives/outline.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace vuDraw {
namespace {

// The pixel whose centre a sample at fixed column f falls in or left of.
int64_t RoundDown(int64_t f) { return (f + 127) >> 8; }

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

}  // namespace

void Outline::Reset(bool limited, FixedBox limits) {
  limited_ = limited;
  limits_ = limits;
  extent_ = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  count_ = 0;
}

void Outline::Add(FixedPoint p1, FixedPoint p2, int dir) {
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

void Outline::Keep(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir) {
  if (count_ == kMaxEdges) return;
  edges_[count_++] = {p1, p2, top, bottom, dir};
  extent_.y1 = std::min(extent_.y1, top);
  extent_.y2 = std::max(extent_.y2, bottom);
  // The library widens the extent by an end's row only when the end's own column lies
  // outside it.
  if (p1.x < extent_.x1 || p1.x > extent_.x2) Widen(top == p1.y ? p1.x : XForY(p1, p2, top));
  if (p2.x < extent_.x1 || p2.x > extent_.x2) Widen(bottom == p2.y ? p2.x : XForY(p1, p2, bottom));
}

void Outline::Widen(int32_t x) {
  extent_.x1 = std::min(extent_.x1, x);
  extent_.x2 = std::max(extent_.x2, x);
}

void Outline::Cut(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir) {
  const FixedBox& l = limits_;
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

void ScanOutline(const Outline& outline, FixedBox box, std::vector<Span>* spans) {
  static Active pending[Outline::kMaxEdges];
  static Active active[Outline::kMaxEdges];
  int count = 0;
  for (const OutlineEdge& e : outline) {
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

}  // namespace vuDraw
