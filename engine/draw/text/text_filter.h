// The smooth-line filter: a line of twice-size glyphs is reduced to screen size, each output
// pixel mixing the glyph samples around its sample point with the background underneath, so
// smooth text is anti-aliased against what it was composed over.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuDraw::text {

// Pixel layouts: 16-bit pixels with five-bit components at the given positions, 32-bit
// pixels with eight-bit components at the given shifts, or 24-bit pixels read as three bytes
// in memory order.
struct FilterForm {
  int bitsPerPixel = 16;
  int shift[3] = {11, 6, 0};  // red, green, blue (five-bit positions at 16 bits)
};

// A block of pixels of that form.
struct PixelPlane {
  uint8_t* bytes = nullptr;
  int width = 0;
  int height = 0;
  int pitchBytes = 0;
};

// Filters the line buffer's rectangle (sx0, sy0)-(sx1, sy1) to (dx, dy) of `out`, reading the
// background at the same place of `back`. Clipped against clip (left and top inclusive), and
// never reading or writing outside the three planes.
void FilterLine(const PixelPlane& line, const PixelPlane& out, const PixelPlane& back,
                const FilterForm& form, const vuPlatform::Rect& clip, int dx, int dy, int sx0,
                int sy0, int sx1, int sy1);

// The engine's call: the Font buffer sprite (draw object 3) onto the Font sprite (draw object
// 2) over the back buffer, clipped by clipRect. 1 when done (or clipped away), 0 when a surface
// cannot be locked (the line stays transparent).
int SmoothLineFilter(int dx, int dy, int sx0, int sy0, int sx1, int sy1);

}  // namespace vuDraw::text
