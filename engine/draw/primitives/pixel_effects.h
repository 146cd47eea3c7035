// Effects on an area (x, y, w, h) of the back buffer's own pixels: rising smoke, softening,
// 2x and 4x enlargement, a circular mosaic and added noise. Each returns 0 when the back buffer
// (or the Buffer sprite, for the enlargements) cannot be locked, else 1. Areas reaching outside
// the back buffer are cut to it first, so no effect reads or writes beyond the surface.
#pragma once
#include <cstdint>

namespace vuDraw {

// @addtogroup primitives
// @{

// The area's picture rises about one row per call, lightly blurred; reads the row below the area.
int Smoke(int x, int y, int w, int h);
// Smoke that also fades: each field whose fade flag is non-zero drops by 1 where it is not 0.
int SmokeFade(int fadeR, int fadeG, int fadeB, int x, int y, int w, int h);
// Each inner pixel becomes the average of its four neighbours, walking in place.
int SoftenArea(int x, int y, int w, int h);
// SoftenArea that also fades: each flagged field drops by 1 where it is not 0.
int SoftenAreaFade(int fadeR, int fadeG, int fadeB, int x, int y, int w, int h);
// The area replaced by its enlargement anchored at (x, y), built in the Buffer sprite; sparse
// writes only the top-left pixel (2x) or top-left 2 x 2 (4x) of each block.
int ZoomArea2(int x, int y, int w, int h, int sparse);
// ZoomArea2 at four times the size.
int ZoomArea4(int x, int y, int w, int h, int sparse);
// Pixelates the disc of the given radius around (cx, cy) in blocks of block x block; a block
// below 1 changes nothing.
int CircleMosaic(int cx, int cy, int radius, int block);
// Adds noise (0..2, shifted left by shift) to every component, or to the flagged ones only.
int AddNoise(int shift, int x, int y, int w, int h);
// AddNoise to the fields whose add flag is non-zero only; a shift outside 0..5 acts as its end.
int AddNoiseRGB(int addR, int addG, int addB, int shift, int x, int y, int w, int h);

// @}

}  // namespace vuDraw
