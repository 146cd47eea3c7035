// The shapes a library rasterises for the primitives: thick lines, filled polygons and curves
// are rendered by cairo, antialiasing off, into a one-byte coverage mask the size of the target
// (a single thick segment is traced to the same pixels without it); the primitives then colour
// the covered pixels in the surface's own format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/primitives/primitives.h"
#include "draw/primitives/round_pen.h"

namespace vuDraw {

// The covered part of the mask after a shape: rows top..bottom-1, columns left..right-1
// (empty when nothing can be covered). Row y starts at Row(y).
struct Coverage {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  uint8_t* mask = nullptr;
  int stride = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  uint8_t* Row(int y) const { return mask + static_cast<size_t>(y) * stride; }
};

// Points are pixel centres. Each renders the mask for a target of width x height; the caller
// reads the covered box and clears every byte it found set, so the next shape starts clear.
Coverage StrokePolyline(int width, int height, const Point* points, int count, bool closed,
                        int penWidth);
Coverage FillPolygon(int width, int height, const Point* points, int count);
Coverage StrokeBezier(int width, int height, const Point* points, int count, int penWidth);
// One segment in a round pen as row spans into *spans (cleared first), the very pixels
// StrokePolyline would cover, worked out without the mask. False when the pen is not one traced
// directly, or masks are forced: the caller then strokes through StrokePolyline.
bool StrokeSegment(int width, int height, const Point& a, const Point& b, int penWidth,
                   std::vector<Span>* spans);
// Sends every stroke through the mask (true) or lets segments be traced (false, the start): the
// mask is the reference the traced pixels are checked against.
void ForceMaskStrokes(bool on);

// The flattened curve as whole pixel centres, for the 1-pixel walk (kept until the next call):
// one polyline, or several where parts of a curve with far control points cannot show.
const std::vector<std::vector<Point>>& FlattenBezier(int width, int height, const Point* points,
                                                     int count);

}  // namespace vuDraw
