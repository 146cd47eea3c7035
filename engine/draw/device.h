// The display device's operations on our surfaces: the rectangle copy (with or without the
// source colour key), the scaled copy and the colour fill. Like the device without a clipper,
// each refuses a rectangle that is empty or reaches outside its surface, so no caller can make
// it touch memory outside a surface.
#pragma once
#include <cstdint>

#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw {

using vuPlatform::Rect;

// Copies src's rectangle to (x, y) of dst. Keyed: pixels equal to src's colour key are left
// out (a source without a key copies every pixel). The same surface may be both ends.
int BltFast(Surface* dst, int x, int y, Surface* src, const Rect& srcRect, bool keyed);

// Scales src's rectangle onto dst's rectangle, nearest pixel.
int BltStretch(Surface* dst, const Rect& dstRect, Surface* src, const Rect& srcRect, bool keyed);

// Fills dst's rectangle with one pixel value. A fill of a whole unlocked surface is held back
// until its pixels are next reached; a copy that then covers the whole surface makes it
// unneeded (a keyed one copies every pixel, as the ones it leaves out hold the key already).
int BltColorFill(Surface* dst, const Rect& rect, uint16_t value);

// Whether whole-surface fills are held back (the default). Off, every fill is made at once:
// the pixels shown are the same either way, which is what the comparison tests check.
void SetHeldFills(bool on);

// The source index of each of count destination positions when span source pixels from
// start are spread over count: start + i * span / count.
void ScaleIndices(int* out, int count, int start, int span);

}  // namespace vuDraw
