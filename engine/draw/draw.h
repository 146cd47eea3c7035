// vuDraw: the screen and its presentation, draw objects, blits and clipping, text, and the
// geometric effects and clip-rectangle wipes.
#pragma once
#include <cstdint>

#include "draw/blit.h"
#include "draw/fill.h"
#include "draw/objects.h"
#include "draw/rotate.h"
#include "draw/screen_state.h"
#include "draw/tables.h"
#include "draw/text.h"
#include "draw/text_state.h"
#include "draw/transform.h"
#include "draw/wipe.h"

namespace vuDraw {

struct State : ScreenState, ObjectState, TableState, TextState, TransformState, TunnelState,
               WipeRecord {};
extern State state;
void ResetState();

// ---- screen set-up and presentation ------------------------------------------------------------

int Screen(int width, int height, int type);
void Present();
void SetVSync(int flag);
void RequestDisplayBits(int bits, int fallback1, int fallback2);
void StartTransitionOut();
void StartTransitionIn();
int LoadTransitionImage(const char* name);
void SetBackdrop(const char* picture, const char* tile, int extent);
void ToggleBackdrop();
// Shutdown's release of the graphics: every draw object's surface, the back buffer and the
// primary surface, then the device.
void ReleaseGraphics();

// ---- screenshots --------------------------------------------------------------------------------

// The top-left width x height of the back buffer as a 24-bit BMP beside the executable.
int SaveScreenshot(const char* fileName, int width, int height);
// The whole screen as a 24-bit BMP at a path used as given (the headless runner's --shot).
int SaveScreenshot(const char* path);

}  // namespace vuDraw
