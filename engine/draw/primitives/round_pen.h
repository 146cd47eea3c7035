// The pixels a round pen covers along one straight segment, row by row, worked out the way cairo
// decides them for a stroke without antialiasing: the same outline (offset sides and caps from
// its pen polygon, in 24.8 fixed point) and the same pixel-centre rule, with no mask in between.
#pragma once
#include <cstdint>
#include <vector>

namespace vuDraw {

// A point in 24.8 fixed point: 256 to the pixel, pixel centres at 128 past the whole value.
struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// cairo's conversion of a coordinate to fixed point: nearest, halves to even.
int32_t FixedFromDouble(double v);

// The covered run of one row: columns left..right-1 of row y.
struct Span {
  int y = 0;
  int left = 0;
  int right = 0;
};

// Widest pen traced here; wider ones are left to the library.
constexpr int kTracedPenLimit = 32;

// Appends to *spans, top row first, the runs of a width x height target that the stroke of the
// segment from-to covers, with round ends, in a pen of penWidth (2..kTracedPenLimit). Both ends
// must lie within a few million pixels of the target, as the rasteriser's own coordinates do.
void TraceRoundPen(int width, int height, FixedPoint from, FixedPoint to, int penWidth,
                   std::vector<Span>* spans);

}  // namespace vuDraw
