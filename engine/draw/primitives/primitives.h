// Pixel, line, rectangle, polygon, Bézier and inversion drawn on the back buffer through its
// device context. Colours are COLORREF values (0x00BBGGRR) taken to the surface's format;
// everything is cut at the back buffer's edges (the clip rectangle does not apply).
#pragma once
#include <cstdint>

namespace vuDraw {

// @addtogroup primitives
// @{

// A point of the back buffer.
struct Point {
  int x = 0;  // column, 0 at the left
  int y = 0;  // row, 0 at the top
};

// Each returns what giving the context back answers (kDdOk), or the surface's error when the
// back buffer cannot give a context (missing or lost); GetPixelRGB answers nothing.
// Coordinates of any size are cut at the back buffer's edges; nothing is written outside it,
// and a point far off the screen leaves what shows of the shape on its true path.

int InvertRect(int left, int top, int right, int bottom);  // every bit of the pixels flipped
int PutPixel(int x, int y, uint32_t color);  // one pixel; outside the back buffer nothing
// The colour of the pixel at (x, y), 0..255 per field; outside the back buffer, or with no
// context to read, 255, 255, 255 (CLR_INVALID).
void GetPixelRGB(int x, int y, int* red, int* green, int* blue);
// A line from (x1, y1) to (x2, y2) in a solid pen of the given width (below 1 counts as 1). A
// 1-pixel line walks from the first point and leaves the end point undrawn; wider lines have
// round ends.
int DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int width);
// The solid pen is centred on the frame left..right-1 x top..bottom-1: width / 2 pixels of it
// lie outside, the rest inside, the fill within. An empty rectangle draws nothing.
int DrawRectangle(int left, int top, int right, int bottom, uint32_t fill, uint32_t color,
                  int width);
// A closed outline in the pen's colour. fillMode 0 leaves the inside alone; otherwise the inside
// (alternate rule) gets a diagonal cross hatch of 8-pixel spacing in color, with the spaces
// between its lines in back (fillMode 1) or left as they were (fillMode 2). Null points or a
// count below 2 draw nothing.
int DrawPolygon(const Point* points, int count, uint32_t color, uint32_t back, int width,
                int fillMode);
// Cubic segments: count = 3 x segments + 1; any other count draws nothing.
int DrawBezier(const Point* points, int count, uint32_t color, int width);

// @}

}  // namespace vuDraw
