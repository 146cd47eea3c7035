// Rectangle fills on the back buffer (or a draw object), the outline and the half tint. The
// fills are not clipped: a rectangle reaching outside the surface is refused by the device.
#pragma once

namespace vuDraw {

// @addtogroup blits
// @{

// The fills' results are the device's: kDdOk (0), kDdErrInvalidRect for a rectangle outside the
// surface or turned inside out, kDdErrInvalidObject for a missing surface, kDdErrSurfaceLost.

int ClearScreen();  // fills the whole back buffer black
// Fills a draw object black; kDdErrInvalidObject for a free entry or a handle outside the table.
int ClearObject(int handle);
int ClearRect(int left, int top, int right, int bottom);  // fills the rectangle black
// A one-pixel black outline just inside the rectangle; the result of its right edge's fill.
int FrameRect(int left, int top, int right, int bottom);
void FillScreenWhite();  // fills the whole back buffer white
// Fills the rectangle white; a rectangle the device refuses fills nothing.
void FillRectWhite(int left, int top, int right, int bottom);
// The rectangle in a pixel value of the screen's format (its low 16 bits); a refused one: nothing.
void FillRect(int left, int top, int right, int bottom, int value);
// Mixes each pixel of the rectangle (clipped to clipRect) half and half with a pixel value;
// 0 when the back buffer cannot be locked.
int TintRect(int left, int top, int right, int bottom, int value);

// @}

}  // namespace vuDraw
