// Rectangle fills on the back buffer (or a draw object), the outline and the half tint. The
// fills are not clipped: a rectangle reaching outside the surface is refused by the device.
#pragma once

namespace vuDraw {

int ClearScreen();
int ClearObject(int handle);
int ClearRect(int left, int top, int right, int bottom);
int FrameRect(int left, int top, int right, int bottom);
void FillScreenWhite();
void FillRectWhite(int left, int top, int right, int bottom);
void FillRect(int left, int top, int right, int bottom, int value);
// Mixes each pixel of the rectangle (clipped to clipRect) half and half with a pixel value;
// 0 when the back buffer cannot be locked.
int TintRect(int left, int top, int right, int bottom, int value);

}  // namespace vuDraw
