// A stand-in for the device context a surface hands out: colours given as COLORREF
// (0x00BBGGRR) become pixels by the display's own conversion (each 8-bit component keeps its
// top bits, as many as its field has), and the nearest-pixel StretchBlt that puts bitmaps on
// surfaces and scales between surfaces.
#pragma once
#include <cstdint>

#include "draw/bmp.h"
#include "draw/color.h"
#include "draw/surface.h"

namespace vuDraw {

// A surface gives its context unless it is missing or lost.
bool CanGetDc(const Surface* surface);
void DcSetPixel(Surface* surface, int x, int y, uint32_t colorRef);
uint32_t DcGetPixel(const Surface* surface, int x, int y);  // 0xFFFFFFFF outside the surface

// StretchBlt with SRCCOPY: the source rectangle (sx, sy, sw x sh) onto (0, 0, dw x dh) of the
// destination. Like GDI it draws only inside the destination, and destination pixels whose
// source lies outside the source are left as they were; empty or mirrored extents draw nothing.
void StretchBitmap(Surface* dst, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh);
void StretchSurface(Surface* dst, int dw, int dh, const Surface& src, int sx, int sy, int sw,
                    int sh);

}  // namespace vuDraw
