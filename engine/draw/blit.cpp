// Clipped and scaled copies. The clip arithmetic runs before the device sees the rectangle;
// a lost surface starts the recovery and the copy is not retried.
#include "draw/blit.h"

#include <climits>
#include <cstdint>

#include "draw/device.h"
#include "draw/draw.h"
#include "draw/gdi.h"

namespace vuDraw {
namespace {

// Tested on 64-bit values before they are narrowed, so a coordinate out of range is refused
// instead of wrapping.
bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Acts on a lost surface alone; every other result is dropped here, so a caller that needs the
// code must keep it, as GrabScreen does.
void AfterBlit(int result) {
  if (result == kDdErrSurfaceLost) RestoreSurfaces();
}

// ClipBlit trims the local copies of x, y and the rectangle, so the caller's values stay as they
// were. A handle without a surface, or an image wholly outside the clip, draws nothing.
void ClippedCopy(Surface* dst, int x, int y, int handle, int l, int t, int r, int b, bool keyed) {
  Surface* src = ObjectSurface(handle);
  if (dst == nullptr || src == nullptr) return;
  vuPlatform::Rect rect{l, t, r, b};
  if (!ClipBlit(&x, &y, &rect)) return;
  AfterBlit(BltFast(dst, x, y, src, rect, keyed));
}

// Scaling through the Buffer sprite (draw object 0): the context's StretchBlt puts the scaled
// image at its top-left, then a clipped copy puts it on the screen, black as its key.
void StretchThroughBuffer(int x, int y, Surface* src, int l, int t, int r, int b, int w, int h,
                          bool keyed) {
  Surface* buffer = ObjectSurface(0);
  if (!CanGetDc(buffer) || !CanGetDc(src)) return;
  StretchSurface(buffer, w, h, *src, l, t, r - l, b - t);
  // The scaled image now lies at 0, 0 to w, h in object 0, overwriting what was there. Going back
  // through the ordinary draws applies the clip rectangle to the scaled size.
  if (keyed)
    Draw(x, y, 0, 0, 0, w, h);
  else
    DrawOpaque(x, y, 0, 0, 0, w, h);
}

void Stretched(int x, int y, int handle, int l, int t, int r, int b, int w, int h, bool keyed) {
  Surface* src = ObjectSurface(handle);
  if (src == nullptr) return;
  if (!state.stretchAvailable) {
    StretchThroughBuffer(x, y, src, l, t, r, b, w, h, keyed);
    return;
  }
  // Widened before adding: x = 2147483647 with w = 1 gives 2147483648, which FitsInt rejects,
  // where an int sum would overflow.
  const int64_t right = static_cast<int64_t>(x) + w, bottom = static_cast<int64_t>(y) + h;
  if (!FitsInt(right) || !FitsInt(bottom)) return;
  const vuPlatform::Rect to{x, y, static_cast<int>(right), static_cast<int>(bottom)};
  AfterBlit(BltStretch(state.backBuffer.get(), to, src, {l, t, r, b}, keyed));
}

}  // namespace

// Right and bottom are exclusive. An empty or inverted rectangle makes ClipBlit refuse every copy.
void SetClip(int left, int top, int right, int bottom) {
  state.clipRect = {left, top, right, bottom};
}

// Trims source edges and moves the position to match, without scaling. With a clip from 0 to 640,
// x = 600 and source 0 to 100 end at 700, so the right edge drops by 60 to 40; x = -10 moves the
// left edge to 10 and x to 0. On false, the arguments are unchanged.
bool ClipBlit(int* x, int* y, vuPlatform::Rect* src) {
  const vuPlatform::Rect& clip = state.clipRect;
  int64_t px = *x, py = *y;
  int64_t l = src->left, t = src->top, r = src->right, b = src->bottom;
  if (px + (r - l) > clip.right) r = r - (px + (r - l) - clip.right);
  if (py + (b - t) > clip.bottom) b = b - (py + (b - t) - clip.bottom);
  if (px < clip.left) {
    l = l + (clip.left - px);
    px = clip.left;
  }
  if (py < clip.top) {
    t = t + (clip.top - py);
    py = clip.top;
  }
  if (r <= l || b <= t) return false;
  if (!FitsInt(l) || !FitsInt(t) || !FitsInt(r) || !FitsInt(b)) return false;
  *x = static_cast<int>(px);
  *y = static_cast<int>(py);
  *src = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
  return true;
}

void Draw(int x, int y, int handle, int left, int top, int right, int bottom) {
  ClippedCopy(state.backBuffer.get(), x, y, handle, left, top, right, bottom, true);
}

void DrawOpaque(int x, int y, int handle, int left, int top, int right, int bottom) {
  ClippedCopy(state.backBuffer.get(), x, y, handle, left, top, right, bottom, false);
}

// The clip rectangle set by SetClip applies here too, in the destination object's coordinates.
void DrawToObject(int destination, int x, int y, int handle, int left, int top, int right,
                  int bottom) {
  ClippedCopy(ObjectSurface(destination), x, y, handle, left, top, right, bottom, true);
}

void DrawToObjectOpaque(int destination, int x, int y, int handle, int left, int top, int right,
                        int bottom) {
  ClippedCopy(ObjectSurface(destination), x, y, handle, left, top, right, bottom, false);
}

void DrawStretched(int x, int y, int handle, int left, int top, int right, int bottom, int width,
                   int height) {
  Stretched(x, y, handle, left, top, right, bottom, width, height, true);
}

void DrawStretchedOpaque(int x, int y, int handle, int left, int top, int right, int bottom,
                         int width, int height) {
  Stretched(x, y, handle, left, top, right, bottom, width, height, false);
}

// The rectangle goes to BltFast without passing ClipBlit. After a lost surface the caller still
// gets the error, even though recovery has been started.
int GrabScreen(int handle, int left, int top, int right, int bottom) {
  Surface* dst = ObjectSurface(handle);
  if (dst == nullptr) return kDdErrInvalidObject;
  const int result = BltFast(dst, 0, 0, state.backBuffer.get(), {left, top, right, bottom}, false);
  AfterBlit(result);
  return result;
}

}  // namespace vuDraw
