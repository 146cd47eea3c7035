// vuDraw's core: the one record of the screen, the draw objects and every family's state, and the
// screen's set-up and presentation. Each family's operations are declared in its own folder
// (blend/, geometry/, primitives/, text/, packs/); vu.h gathers them for a game.
#pragma once
#include <cstdint>

#include "draw/blend/blend_state.h"
#include "draw/blit.h"
#include "draw/color.h"
#include "draw/fill.h"
#include "draw/geometry/geometry_state.h"
#include "draw/objects.h"
#include "draw/primitives/pixel_effects_state.h"
#include "draw/screen_state.h"
#include "draw/startup_pictures.h"
#include "draw/tables.h"
#include "draw/text/text_state.h"

namespace vuDraw {

// @addtogroup state
// @{

// The one record of vuDraw: the screen, the draw objects and what each family keeps.
struct State : ScreenState, ObjectState, TableState, TextState, BlendState, TransformState,
               TunnelState, WipeRecord, PixelEffectState {};
extern State state;  // the one vuDraw state
// @}

// @cond internal
void ResetState();   // every field back to its start value (tests call it between cases)
// @endcond

// ---- screen set-up and presentation ------------------------------------------------------------

// @addtogroup screen
// @{

// Sets up the screen and then starts the other services (sound, music, timers and input,
// fonts, joystick) in their fixed order; defined with the start-up of the services. Empties the
// draw-object table (handles 4..1023) and clears the error flag first. type 1 or 3 asks for the
// screen where the device prefers, others for system memory; every type draws the same. 1, or
// 0 after the error box when a step fails (a size that is not positive or beyond 8192 a side
// among them); the other services are then not started.
int Screen(int width, int height, int type);
// @cond internal
// The graphics half of Screen: device, mode, surfaces, pixel-format fields and tables.
int SetUpScreen(int width, int height, int type);
// @endcond
// Ends the frame: steps a running transition and the backdrop viewer, waits for the vertical
// blank when asked (at most 60 frames a second) and shows the back buffer.
void Present();
void SetVSync(int flag);  // 1: Present waits for the vertical blank, 0: it does not
// The display depths Screen tries, in order (the engine draws in 16 bits whatever is chosen).
void RequestDisplayBits(int bits, int fallback1, int fallback2);
void StartTransitionOut();  // starts the fade to black (transitionDirection +1)
void StartTransitionIn();   // starts the fade back from black (transitionDirection -1)
// Starts a screen transition of the given kind and length. Kind 0 fades the picture out
// (transitionDirection +1) and the caller changes scene when transitionDirection is back to 0;
// the other kinds lay the frame just drawn (captured now into the Screen sprite; kind 13 keeps
// what the Screen sprite holds) over the next frames.
void StartTransition(int kind, int length);
// @}

// @addtogroup wipes
// @{

// Stops a running clip-rectangle wipe and gives back the clip rectangle it saved.
void CancelWipe();

// @}

// @addtogroup screen
// @{

// Loads the picture the transitions lay over the screen, black as its key: LoadObject's result.
int LoadTransitionImage(const char* name);
// Loads (or swaps in) the backdrop viewer's picture and tile, black as their key, `extent`
// pixels to scroll; pictures that cannot be read give LoadObject's error box.
void SetBackdrop(const char* picture, const char* tile, int extent);
void ToggleBackdrop();  // shows or hides the backdrop viewer; with an extent of 0 it stays hidden
// @cond internal
// Shutdown's release of the graphics: every draw object's surface, the back buffer and the
// primary surface, then the device.
void ReleaseGraphics();
// @endcond

// @}


}  // namespace vuDraw

namespace vuSystem {
// @addtogroup screen
// @{

// The display mode's depth once the 16-bit screen is set up, else the desktop's.
int GetDesktopBits();

// @}

}  // namespace vuSystem
