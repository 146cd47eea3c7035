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
// The kinds of screen transition, by their numbers. Kinds 1..12 capture the frame just drawn
// into the Screen sprite and lay it over the next `length` frames, taking it away step by step.
enum TransitionKind {
  // The transition image's ten 64 x 48 frames tiled over the screen, frames 1 to 10 (and 10 to
  // 1 after StartTransitionIn); the picture is LoadTransitionImage's.
  kTransitionImage = 0,
  kTransitionLines = 1,             // the old frame shown on every line but each step-th, then gone
  kTransitionBands = 2,             // the old frame in bands length apart that narrow step by step
  kTransitionShakenLines = 3,       // kTransitionLines, each line pushed sideways at random
  kTransitionShakenBands = 4,       // kTransitionBands, each band pushed sideways at random
  kTransitionSlideUp = 5,           // the old frame slides up and off the screen
  kTransitionSlideDown = 6,         // the old frame slides down and off the screen
  kTransitionSlideLeft = 7,         // the old frame slides left and off the screen
  kTransitionSlideRight = 8,        // the old frame slides right and off the screen
  kTransitionSplitVertical = 9,     // its upper half slides up, its lower half down
  kTransitionSplitHorizontal = 10,  // its left half slides left, its right half right
  kTransitionUncoverFromRight = 11,  // the old frame's right edge moves left, showing the new
  kTransitionUncoverFromLeft = 12,   // the old frame's left edge moves right, showing the new
  // Draws nothing and captures nothing: the steps count down with the screen left as drawn
  // (the keys read as up meanwhile). Other numbers draw nothing either, but capture.
  kTransitionNone = 13,
};
// Starts a screen transition of the given kind (a TransitionKind) and length. Kind 0 fades the
// picture out (transitionDirection +1) and the caller changes scene when transitionDirection is
// back to 0; kinds 1..12 lay the frame just drawn, captured now into the Screen sprite, over the
// next frames; kind 13 captures nothing and draws nothing while its steps count down.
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
