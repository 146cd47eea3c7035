// vuDraw state of the screen and its presentation: device, surfaces, pixel format, transitions
// and the backdrop viewer.
#pragma once
#include <cstdint>
#include <memory>

#include "base/system.h"
#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw {

// The error flag belongs to the error boxes of the base layer; this field reads and writes that
// same flag under the name the screen's callers know. Copying the draw record leaves it alone.
struct ErrorFlagField {
  ErrorFlagField() = default;
  ErrorFlagField(const ErrorFlagField&) = default;
  ErrorFlagField& operator=(const ErrorFlagField&) { return *this; }
  ErrorFlagField& operator=(int value) {
    vuSystem::state.errorRaised = value;
    return *this;
  }
  operator int() const { return vuSystem::state.errorRaised; }
};

struct ScreenState {
  int directDraw = 0;  // 1 while the display device is set up
  int hardwareDevice = 0;
  std::unique_ptr<Surface> primarySurface;  // the visible screen; its pixels live in the platform
  std::unique_ptr<Surface> backBuffer;
  int screenWidth = 0;
  int screenHeight = 0;
  int displayBits = 16;
  int displayBitsFallback1 = 0;  // 0: none
  int displayBitsFallback2 = 0;
  ErrorFlagField errorRaised;
  int stretchAvailable = 0;
  vuPlatform::PixelFormat pixelFormat;  // the display's, shared by every surface

  // The back buffer's pixel format, learnt by the screen set-up.
  uint16_t redShift = 0;
  uint16_t greenShift = 0;
  uint16_t blueShift = 0;
  uint32_t redMax = 0;
  uint32_t greenMax = 0;
  uint32_t blueMax = 0;
  uint16_t red5Shift = 0;
  uint16_t green5Shift = 0;
  uint16_t blue5Shift = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t halfMask = 0;
  uint32_t halfMaskPair = 0;
  uint32_t whitePixel = 0;

  vuPlatform::Rect presentSource;
  vuPlatform::Rect presentDest;
  int vsyncWait = 1;
  int transitionKind = 0;
  int transitionStep = 0;
  int transitionDirection = 0;
  int transitionLength = 0;
  int transitionImage = 0;
  int backdropActive = 0;
  int backdropImage = 0;
  int backdropTile = 0;
  int backdropExtent = 0;
  float backdropScroll = 0.0f;
  float tileOffsetX = 0.0f;
  float tileOffsetY = 0.0f;
  // Clip-rectangle wipes: a positive state means a wipe runs and savedClip holds the clip to
  // restore when it is cancelled.
  int wipeState = 0;
  vuPlatform::Rect savedClip;
  vuPlatform::Rect clipRect;
};

}  // namespace vuDraw
