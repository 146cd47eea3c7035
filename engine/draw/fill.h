// Rectangle fills on the back buffer (or a draw object), the outline and the half tint. The
// fills are not clipped: a rectangle reaching outside the surface is refused by the device.
#pragma once

namespace vuDraw {

// @addtogroup blits
// @{

// The fills' results are the device's: kDdOk (0), kDdErrInvalidRect for a rectangle outside the
// surface or turned inside out, kDdErrInvalidObject for a missing surface, kDdErrSurfaceLost.

int ClearScreen();                                        // the whole back buffer black
int ClearObject(int handle);                              // a draw object black
int ClearRect(int left, int top, int right, int bottom);  // black
// A one-pixel black outline just inside the rectangle; the result of its right edge's fill.
int FrameRect(int left, int top, int right, int bottom);
void FillScreenWhite();                                       // the whole back buffer white
void FillRectWhite(int left, int top, int right, int bottom);  // white; a refused one: nothing
// The rectangle in a pixel value of the screen's format (its low 16 bits); a refused one: nothing.
void FillRect(int left, int top, int right, int bottom, int value);
// Mixes each pixel of the rectangle (clipped to clipRect) half and half with a pixel value;
// 0 when the back buffer cannot be locked.
int TintRect(int left, int top, int right, int bottom, int value);

// @}

}  // namespace vuDraw
