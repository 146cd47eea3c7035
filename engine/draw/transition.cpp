// Transition drawing and starting. Divisions truncate towards zero and run left to right as
// written, so (-H) / L * k moves in whole steps of H / L. A length of 0 or less gives no
// geometry, so those kinds draw nothing rather than divide by zero or loop for ever.
#include "draw/transition.h"

#include "draw/draw.h"
#include "base/system.h"

namespace vuDraw {
namespace {

// The captured previous frame in the Screen sprite, clipped like every blit.
void Old(int x, int y, int l, int t, int r, int b) { DrawOpaque(x, y, 1, l, t, r, b); }

// The sideways jitter of kinds 3 and 4, rand() % (2L - 2s + 2) + s - L - 1.
int Jitter(int L, int s) {
  const int span = 2 * L - 2 * s + 2;
  const int spread = span != 0 ? vuSystem::Rand() % span : 0;
  return spread + s - L - 1;
}

void ImageFrames(int s) {
  for (int col = 0; col < 10; ++col)
    for (int row = 0; row < 10; ++row)
      Draw(col * 64, row * 48, state.transitionImage, (s - 1) * 64, 0, (s - 1) * 64 + 64, 48);
}

void Lines(int W, int H, int L, int s, bool jitter) {
  for (int y = 0; y < H; ++y)
    if (y % s != 0) Old(jitter ? Jitter(L, s) : 0, y, 0, y, W, y + 1);
}

void Bands(int W, int H, int L, int s, bool jitter) {
  for (int y = 0; y < H; y += L) Old(jitter ? Jitter(L, s) : 0, y, 0, y, W, y + s + 1);
}

}  // namespace

void DrawTransition() {
  const int W = state.screenWidth, H = state.screenHeight;
  const int L = state.transitionLength, s = state.transitionStep;
  const int k = L - s + 1;
  const int kind = state.transitionKind;
  if (kind == 0) {
    ImageFrames(s);
    return;
  }
  if (kind == 1 || kind == 3) {
    Lines(W, H, L, s, kind == 3);
    return;
  }
  if (kind < 0 || kind > 12 || L <= 0) return;
  switch (kind) {
    case 2:
      Bands(W, H, L, s, false);
      break;
    case 4:
      Bands(W, H, L, s, true);
      break;
    case 5:
      Old(0, (-H) / L * k, 0, 0, W, H);
      break;
    case 6:
      Old(0, H / L * k, 0, 0, W, H);
      break;
    case 7:
      Old((-W) / L * k, 0, 0, 0, W, H);
      break;
    case 8:
      Old(W / L * k, 0, 0, 0, W, H);
      break;
    case 9:
      Old(0, (-H / 2) / L * k, 0, 0, W, H / 2);
      Old(0, H / 2 + (H / 2) / L * k, 0, H / 2, W, H);
      break;
    case 10:
      Old((-W / 2) / L * k, 0, 0, 0, W / 2, H);
      Old(W / 2 + (W / 2) / L * k, 0, W / 2, 0, W, H);
      break;
    case 11:
      Old(0, 0, 0, 0, W / L * s, H);
      break;
    case 12:
      Old(W / L * k, 0, W / L * k, 0, W, H);
      break;
    default:
      break;
  }
}

void StartTransitionOut() {
  state.transitionStep = 1;
  state.transitionDirection = 1;
}

void StartTransitionIn() {
  state.transitionStep = 10;
  state.transitionDirection = -1;
}

void StartTransition(int kind, int length) {
  state.transitionKind = kind;
  state.transitionLength = length;
  if (kind == 0) {
    StartTransitionOut();
    return;
  }
  if (kind != 13) GrabScreen(1, 0, 0, state.screenWidth, state.screenHeight);
  state.transitionStep = length;
  state.transitionDirection = -1;
}

void CancelWipe() {
  if (state.wipeState <= 0) return;
  state.clipRect = state.savedClip;
  state.wipeState = 0;
}

int LoadTransitionImage(const char* name) {
  SetDefaultColorKey(0);
  state.transitionImage = LoadObject(name, 2);
  return state.transitionImage;
}

}  // namespace vuDraw
