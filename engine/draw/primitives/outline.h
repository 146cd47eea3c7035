// A shape's outline as cairo's polygon holds it (edges in 24.8 fixed point, top end first, cut
// to a limits box when the shape reaches past the target) and the scan that turns it into row
// runs by the library's non-antialiased rule: a pixel is in where its centre's winding is not 0.
#pragma once
#include <cstdint>
#include <vector>

#include "draw/primitives/round_pen.h"

namespace vuDraw {

// A box in fixed point or in whole pixels, as the caller says: x1..x2 by y1..y2.
struct FixedBox {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Holds(FixedPoint p) const { return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2; }
};

struct OutlineEdge {
  FixedPoint p1, p2;            // the edge's line, p1 the upper end
  int32_t top = 0, bottom = 0;  // the part of it that counts
  int dir = 0;                  // +1 or -1, the winding it adds
};

// The outline's edges and their extent. With limits, each edge is cut to the limits box, the
// parts beside it replaced by its left or right side, which keeps every winding inside the box.
class Outline {
 public:
  static constexpr int kMaxEdges = 512;

  void Reset(bool limited, FixedBox limits);
  // The edge from p1 to p2 (either way up), adding dir to the winding of what lies right of it
  // when it runs down.
  void Add(FixedPoint p1, FixedPoint p2, int dir);

  const OutlineEdge* begin() const { return edges_; }
  const OutlineEdge* end() const { return edges_ + count_; }
  // The box of the kept edges' ends, in fixed point.
  const FixedBox& extent() const { return extent_; }
  bool empty() const { return count_ == 0; }

 private:
  void Keep(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir);
  void Widen(int32_t x);
  void Cut(FixedPoint p1, FixedPoint p2, int32_t top, int32_t bottom, int dir);

  bool limited_ = false;
  FixedBox limits_;
  FixedBox extent_;
  OutlineEdge edges_[kMaxEdges];
  int count_ = 0;
};

// Appends the runs of the outline within pixels (a box of whole pixels), top row first. Each
// row samples the edges just above its pixel centres; runs that a single column separates are
// joined, as the library's converter joins them.
void ScanOutline(const Outline& outline, FixedBox pixels, std::vector<Span>* spans);

}  // namespace vuDraw
