// The plain drawing calls: clipped copies of a draw object's rectangle onto the back buffer or
// another draw object (keyed or opaque), scaled copies, and capturing the back buffer.
// Every clipped blitter of the engine clips the same way, through ClipBlit.
#pragma once
#include "platform/types.h"

namespace vuDraw {

void SetClip(int left, int top, int right, int bottom);

// Clips a copy of source rectangle *src to (*x, *y) against clipRect; false when nothing is
// left to draw. The source rectangle is not compared with the source object's size.
bool ClipBlit(int* x, int* y, vuPlatform::Rect* src);

void Draw(int x, int y, int handle, int left, int top, int right, int bottom);
void DrawOpaque(int x, int y, int handle, int left, int top, int right, int bottom);
void DrawToObject(int destination, int x, int y, int handle, int left, int top, int right,
                  int bottom);
void DrawToObjectOpaque(int destination, int x, int y, int handle, int left, int top, int right,
                        int bottom);
void DrawStretched(int x, int y, int handle, int left, int top, int right, int bottom, int width,
                   int height);
void DrawStretchedOpaque(int x, int y, int handle, int left, int top, int right, int bottom,
                         int width, int height);
// Copies a rectangle of the back buffer to (0, 0) of a draw object; the device's result.
int GrabScreen(int handle, int left, int top, int right, int bottom);

}  // namespace vuDraw
