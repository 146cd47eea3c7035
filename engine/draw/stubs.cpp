// Placeholder graphics until the draw objects, blits and presentation are written: a back
// buffer of the screen size shown as it is. Each function moves to its own file when written.
#include "draw/draw.h"
#include "platform/platform.h"

namespace vuDraw {

State state;
void ResetState() { state = State{}; }

int Screen(int width, int height, int type) {
  state.screenWidth = width;
  state.screenHeight = height;
  state.clipRect = {0, 0, width, height};
  state.backBuffer = std::make_unique<Surface>();
  state.backBuffer->width = width;
  state.backBuffer->height = height;
  state.backBuffer->pitch = width;
  state.backBuffer->pixels.assign(static_cast<size_t>(width) * height, 0);
  state.directDraw = 1;
  return 1;
}

void Present() {
  if (state.transitionStep != 0) {
    state.transitionStep += state.transitionDirection;
    if ((state.transitionDirection == -1 && state.transitionStep < 1) ||
        (state.transitionDirection == 1 && state.transitionStep > 10)) {
      state.transitionStep = 0;
      state.transitionDirection = 0;
    }
  }
  if (state.vsyncWait && !vuPlatform::WaitVerticalBlank()) return;
  if (!state.backBuffer) return;
  const Surface& b = *state.backBuffer;
  vuPlatform::PresentFrame(b.pixels.data(), b.width, b.height, b.pitch, vuPlatform::kRgb565);
}

int GrabScreen(int, int, int, int, int) { return 0; }
void StartTransitionOut() {
  state.transitionStep = 1;
  state.transitionDirection = 1;
}
void StartTransitionIn() {
  state.transitionStep = 10;
  state.transitionDirection = -1;
}
int SaveScreenshot(const char*) { return 0; }
void ReleaseGraphics() {
  state.backBuffer.reset();
  state.primarySurface.reset();
  state.directDraw = 0;
}

}  // namespace vuDraw
