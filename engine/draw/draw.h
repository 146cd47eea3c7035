// vuDraw: the screen and its presentation, draw objects, blits and clipping, text.
#pragma once
#include <cstdint>

#include "draw/screen_state.h"
#include "draw/text.h"
#include "draw/text_state.h"

namespace vuDraw {

struct State : ScreenState, TextState {};
extern State state;
void ResetState();

int Screen(int width, int height, int type);
void Present();
int GrabScreen(int handle, int left, int top, int right, int bottom);
void StartTransitionOut();
void StartTransitionIn();
int SaveScreenshot(const char* fileName);
// Shutdown's release of the graphics: every draw object's surface, the back buffer and the
// primary surface, then the device.
void ReleaseGraphics();

}  // namespace vuDraw
