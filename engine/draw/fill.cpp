// Colour fills through the device, and the tint, which works on the locked back buffer.
#include "draw/fill.h"

#include <algorithm>
#include <climits>

#include "draw/blit_rows.h"
#include "draw/device.h"
#include "draw/draw.h"

namespace vuDraw {
namespace {

// Right and bottom are exclusive. Nothing is clipped here: a rectangle that is empty or reaches
// outside the back buffer writes no pixel and returns an error code.
int FillBack(int l, int t, int r, int b, uint16_t value) {
  return BltColorFill(state.backBuffer.get(), {l, t, r, b}, value);
}

// One further, stopping at the int range's ends: the line there lies off every surface.
int Up(int v) { return v == INT_MAX ? v : v + 1; }
int Down(int v) { return v == INT_MIN ? v : v - 1; }

}  // namespace

int ClearScreen() { return FillBack(0, 0, state.screenWidth, state.screenHeight, 0); }

int ClearObject(int handle) {
  DrawObject* entry = ObjectAt(handle);
  if (entry == nullptr) return kDdErrInvalidObject;
  // An entry that holds no surface also ends in kDdErrInvalidObject, from the fill's own null
  // check.
  return BltColorFill(entry->surface.get(), {0, 0, entry->width, entry->height}, 0);
}

int ClearRect(int left, int top, int right, int bottom) {
  return FillBack(left, top, right, bottom, 0);
}

int FrameRect(int l, int t, int r, int b) {
  FillBack(l, t, r, Up(t), 0);
  FillBack(l, Down(b), r, b, 0);
  FillBack(l, t, Up(l), b, 0);
  return FillBack(Down(r), t, r, b, 0);
}

void FillScreenWhite() {
  FillBack(0, 0, state.screenWidth, state.screenHeight, static_cast<uint16_t>(state.whitePixel));
}

void FillRectWhite(int left, int top, int right, int bottom) {
  FillBack(left, top, right, bottom, static_cast<uint16_t>(state.whitePixel));
}

void FillRect(int left, int top, int right, int bottom, int value) {
  FillBack(left, top, right, bottom, static_cast<uint16_t>(value));
}

int TintRect(int l, int t, int r, int b, int value) {
  const vuPlatform::Rect& clip = state.clipRect;
  r = std::min(r, clip.right);
  b = std::min(b, clip.bottom);
  l = std::max(l, clip.left);
  t = std::max(t, clip.top);
  if (r < l || b < t) return 1;
  Surface* back = state.backBuffer.get();
  if (LockSurface(back) == nullptr) return 0;
  // The clip rectangle may be set beyond the back buffer; the tint stays inside it.
  r = std::min(r, back->width);
  // These limits can cross: a clip from 700 to 800 on a 640-wide buffer gives l = 700, r = 640,
  // which the loop's l < r test turns into no work.
  b = std::min(b, back->height);
  l = std::max(l, 0);
  t = std::max(t, 0);
  const uint16_t half = static_cast<uint16_t>(state.halfMask);
  // Halved once here, outside the loop; the mask drops bits the shift carried into a neighbouring
  // field.
  const uint16_t add = static_cast<uint16_t>((static_cast<uint32_t>(value) >> 1) & state.halfMask);
  for (int y = t; y < b && l < r; ++y) TintRow(back->Row(y) + l, r - l, half, add);
  UnlockSurface(back);
  return 1;
}

}  // namespace vuDraw
