// vuDraw state of the screen and its presentation: device, surfaces, pixel format, transitions
// and the backdrop viewer.
#pragma once
#include <cstdint>
#include <memory>

#include "base/system.h"
#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw {

// @cond internal
// The error flag belongs to the error boxes of the base layer; this field reads and writes that
// same flag under the name the screen's callers know. Copying the draw record leaves it alone.
struct ErrorFlagField {
  ErrorFlagField() = default;
  ErrorFlagField(const ErrorFlagField&) = default;  // copies nothing: there is one flag
  // Assigning a draw record leaves the flag as it is.
  ErrorFlagField& operator=(const ErrorFlagField&) { return *this; }
  // Sets the base layer's error flag to value.
  ErrorFlagField& operator=(int value) {
    vuSystem::state.errorRaised = value;
    return *this;
  }
  // Reads the base layer's error flag.
  operator int() const { return vuSystem::state.errorRaised; }
};

// @endcond

// @addtogroup state
// @{

// The display device, the surfaces, the pixel format, presentation, transitions, the backdrop
// viewer and the clip rectangle.
struct ScreenState {
  int directDraw = 0;  // 1 while the display device is set up
  int hardwareDevice = 0;  // 1 for a device chosen as 3D and texture capable; ours is not: 0
  std::unique_ptr<Surface> primarySurface;  // the visible screen; its pixels live in the platform
  std::unique_ptr<Surface> backBuffer;  // where every frame is drawn, screenWidth x screenHeight
  int screenWidth = 0;   // the screen's width in pixels, as Screen was given it
  int screenHeight = 0;  // the screen's height in pixels
  int displayBits = 16;  // bits per pixel asked of the display mode
  int displayBitsFallback1 = 0;  // 0: none
  int displayBitsFallback2 = 0;  // 0: none
  ErrorFlagField errorRaised;    // 1 once an error box was shown (the base layer's flag)
  int stretchAvailable = 0;      // 1 when the device can stretch copies
  vuPlatform::PixelFormat pixelFormat;  // the display's, shared by every surface

  // The back buffer's pixel format, learnt by the screen set-up.
  uint16_t redShift = 0;
  uint16_t greenShift = 0;    // the green field's lowest bit
  uint16_t blueShift = 0;     // the blue field's lowest bit
  uint32_t redMax = 0;        // the red field's largest value (31 for 5 bits, 63 for 6)
  uint32_t greenMax = 0;      // the green field's largest value
  uint32_t blueMax = 0;       // the blue field's largest value
  uint16_t red5Shift = 0;     // where a five-bit red goes to fill the top of its field
  uint16_t green5Shift = 0;   // where a five-bit green goes to fill the top of its field
  uint16_t blue5Shift = 0;    // where a five-bit blue goes to fill the top of its field
  uint32_t redMask = 0;       // the format's red bits
  uint32_t greenMask = 0;     // the format's green bits
  uint32_t blueMask = 0;      // the format's blue bits
  uint32_t halfMask = 0;      // (p >> 1) & halfMask halves every field of p
  uint32_t halfMaskPair = 0;  // halfMask for two pixels in one 32-bit word
  uint32_t whitePixel = 0;    // every field at its largest value

  vuPlatform::Rect presentSource;  // the back buffer's part Present shows: the whole screen
  vuPlatform::Rect presentDest;    // where on the desktop it goes: the window's picture origin
  int vsyncWait = 1;               // 1: Present waits for the vertical blank first
  int transitionKind = 0;          // 0..12 as StartTransition took it; other kinds draw nothing
  int transitionStep = 0;          // the running transition's step; 0: none runs
  int transitionDirection = 0;     // +1 fading out, -1 fading in or laying over, 0 none
  int transitionLength = 0;        // steps of a kind 1..12 transition, or its stripe period
  int transitionImage = 0;         // kind 0's picture: ten 64 x 48 frames side by side
  int backdropActive = 0;          // 1 while the backdrop viewer is shown
  int backdropImage = 0;           // the viewer's picture (0: not loaded)
  int backdropTile = 0;            // the viewer's 64 x 48 background tile (0: not loaded)
  int backdropExtent = 0;          // the picture's height in pixels; 0: no viewer
  float backdropScroll = 0.0f;     // the picture's vertical scroll, in pixels
  float tileOffsetX = 0.0f;        // the tiles' drift, within -64..0
  float tileOffsetY = 0.0f;        // the tiles' drift, within -48..0
  // Clip-rectangle wipes: a positive state means a wipe runs and savedClip holds the clip to
  // restore when it is cancelled.
  int wipeState = 0;
  vuPlatform::Rect savedClip;  // the clip rectangle a wipe comes back to
  vuPlatform::Rect clipRect;   // every clipped copy stays inside it (right, bottom exclusive)
};

// @}

}  // namespace vuDraw
