// vuDraw state of the screen and its presentation: device, surfaces, pixel format, tables,
// transitions and the backdrop viewer.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw {

struct ScreenState {
  int directDraw = 0;  // 1 while the display device is set up
  int hardwareDevice = 0;
  std::unique_ptr<Surface> primarySurface;
  std::unique_ptr<Surface> backBuffer;
  int screenWidth = 0;
  int screenHeight = 0;
  int displayBits = 16;
  int errorRaised = 0;
  vuPlatform::Rect presentSource;
  vuPlatform::Rect presentDest;
  int vsyncWait = 1;
  int transitionKind = 0;
  int transitionStep = 0;
  int transitionDirection = 0;
  int transitionLength = 0;
  int backdropActive = 0;
  // Clip-rectangle wipes: a positive state means a wipe runs and savedClip holds the clip to
  // restore when it is cancelled.
  int wipeState = 0;
  vuPlatform::Rect savedClip;
  vuPlatform::Rect clipRect;
};

}  // namespace vuDraw
