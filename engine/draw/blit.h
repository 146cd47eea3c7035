// The plain drawing calls: clipped copies of a draw object's rectangle onto the back buffer or
// another draw object (keyed or opaque), scaled copies, and capturing the back buffer.
// Every clipped blitter of the engine clips the same way, through ClipBlit.
#pragma once
#include "platform/types.h"

namespace vuDraw {

// @addtogroup blits
// @{

// The rectangle every clipped copy stays inside, taken as given (right and bottom exclusive).
void SetClip(int left, int top, int right, int bottom);

// @cond internal
// Clips a copy of source rectangle *src to (*x, *y) against clipRect; false when nothing is
// left to draw. The source rectangle is not compared with the source object's size.
bool ClipBlit(int* x, int* y, vuPlatform::Rect* src);
// @endcond

// The copies return nothing. A bad handle or free entry draws nothing; the source rectangle,
// clipped, must lie inside the source object or the device refuses the copy; a lost surface
// starts RestoreSurfaces and the copy is not retried.

// Copies the object's rectangle (left, top)-(right, bottom) to (x, y) of the back buffer,
// clipped to the clip rectangle, leaving out its colour key.
void Draw(int x, int y, int handle, int left, int top, int right, int bottom);
// As Draw, every pixel copied, the key included.
void DrawOpaque(int x, int y, int handle, int left, int top, int right, int bottom);
// As Draw, onto the draw object `destination` (still clipped to the clip rectangle).
void DrawToObject(int destination, int x, int y, int handle, int left, int top, int right,
                  int bottom);
// As DrawOpaque, onto the draw object `destination`.
void DrawToObjectOpaque(int destination, int x, int y, int handle, int left, int top, int right,
                        int bottom);
// Scales the object's rectangle to width x height at (x, y) of the back buffer, leaving out
// the key; a destination whose far corner overflows an int draws nothing.
void DrawStretched(int x, int y, int handle, int left, int top, int right, int bottom, int width,
                   int height);
// As DrawStretched, every pixel copied.
void DrawStretchedOpaque(int x, int y, int handle, int left, int top, int right, int bottom,
                         int width, int height);
// Copies a rectangle of the back buffer to (0, 0) of a draw object: the device's result
// (kDdOk, kDdErrInvalidRect outside either surface), kDdErrInvalidObject for a bad handle.
int GrabScreen(int handle, int left, int top, int right, int bottom);

// @}


}  // namespace vuDraw
