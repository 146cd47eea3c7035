// The end of every frame: the running transition and the backdrop viewer are laid over the
// back buffer, the vertical-blank wait paces it, and the platform shows the finished frame.
#include "draw/draw.h"
#include "draw/transition.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "base/system.h"

namespace vuDraw {
namespace {

// Draws the current step before moving it, so steps 1 and 10 both reach the screen: counting up,
// step 10 is drawn, becomes 11 and resets to 0, the value Present takes as no transition running.
void StepTransition() {
  DrawTransition();
  state.transitionStep += state.transitionDirection;
  if ((state.transitionDirection == -1 && state.transitionStep < 1) ||
      (state.transitionDirection == 1 && state.transitionStep > 10)) {
    state.transitionStep = 0;
    state.transitionDirection = 0;
  }
}

// The tile grid repeats every 64 x 48 pixels, so adding one tile size back leaves the picture
// unchanged while the offsets stay just above -64 and -48.
void DriftTiles(float seconds) {
  state.tileOffsetX -= seconds * 10;
  state.tileOffsetY -= seconds * 10;
  if (state.tileOffsetX <= -64) state.tileOffsetX += 64;
  if (state.tileOffsetY <= -48) state.tileOffsetY += 48;
}

// Speeds are per second, so frame rate does not alter them: in a 0.02 s frame Up moves 2 rows and
// Left moves 6.
void ScrollByKey(float seconds) {
  switch (vuSystem::state.scrollKey) {
    case vuPlatform::kVkUp:
      state.backdropScroll -= seconds * 100;
      break;
    case vuPlatform::kVkLeft:
      state.backdropScroll -= seconds * 300;
      break;
    case vuPlatform::kVkDown:
      state.backdropScroll += seconds * 100;
      break;
    case vuPlatform::kVkRight:
      state.backdropScroll += seconds * 300;
      break;
    default:
      break;
  }
}

// The tiles drift behind the picture, which scrolls with the held arrow key.
void RunBackdrop() {
  const float seconds = vuSystem::state.frameSeconds;
  const vuPlatform::Rect& clip = state.clipRect;
  const int ox = static_cast<int>(state.tileOffsetX), oy = static_cast<int>(state.tileOffsetY);
  // Eleven tiles each way span 704 x 528, so even with a nearly full tile shifted off the left and
  // top, 640 x 480 stays covered.
  for (int col = 0; col <= 10; ++col)
    for (int row = 0; row <= 10; ++row)
      Draw(col * 64 + ox, row * 48 + oy, state.backdropTile, 0, 0, 64, 48);
  DriftTiles(seconds);
  const int scroll = static_cast<int>(state.backdropScroll);
  Draw(clip.left, clip.top, state.backdropImage, 0, scroll, clip.right - clip.left,
       scroll + clip.bottom - clip.top);
  ScrollByKey(seconds);
  if (state.backdropScroll < 0) state.backdropScroll = 0;
  // The last scroll position that still fills the clip height: an extent of 1000 with 480 visible
  // rows stops at 520.
  const float last = static_cast<float>(state.backdropExtent - (clip.bottom - clip.top));
  if (state.backdropScroll > last) state.backdropScroll = last;
}

void ShowFrame() {
  Surface* back = state.backBuffer.get();
  Surface* primary = state.primarySurface.get();
  if (back == nullptr || primary == nullptr) return;
  if (back->lost || primary->lost) {
    RestoreSurfaces();  // the frame is dropped, not re-sent
    return;
  }
  const vuPlatform::Rect& src = state.presentSource;
  // The rectangle must lie inside the back buffer and be non-empty, because its corner becomes a
  // raw pixel pointer below.
  if (src.left < 0 || src.top < 0 || src.right > back->width || src.bottom > back->height ||
      src.left >= src.right || src.top >= src.bottom)
    return;
  vuPlatform::PresentFrame(back->Row(src.top) + src.left, src.right - src.left,
                           src.bottom - src.top, back->pitch, back->format);
}

}  // namespace

// The backdrop is drawn after the transition and so lies over it. A failed wait skips only the
// showing; both have already advanced.
void Present() {
  if (state.transitionStep != 0) StepTransition();
  if (state.backdropActive) RunBackdrop();
  if (state.vsyncWait && !vuPlatform::WaitVerticalBlank()) return;
  ShowFrame();
}

// Later calls swap new pictures into the same two object numbers instead of loading more objects.
void SetBackdrop(const char* picture, const char* tile, int extent) {
  SetDefaultColorKey(0);
  if (state.backdropImage != 0) {
    SwapObject(picture, state.backdropImage, 2);
    SwapObject(tile, state.backdropTile, 2);
  } else {
    state.backdropImage = LoadObject(picture, 2);
    state.backdropTile = LoadObject(tile, 2);
  }
  state.backdropScroll = 0;
  state.backdropExtent = extent;
}

// Switching on needs a non-zero extent from SetBackdrop; switching off needs nothing.
void ToggleBackdrop() {
  if (state.backdropActive)
    state.backdropActive = 0;
  else if (state.backdropExtent != 0)
    state.backdropActive = 1;
}

}  // namespace vuDraw
