// The frame every blend member shares: clip like Draw, lock the draw object's surface then the
// back buffer, make sure the rectangle lies inside both, run the member's walk, unlock in the
// same order. Also the clamps the members apply to their levels and factors.
#pragma once
#include <cstdint>

#include "draw/blend/blend_rows.h"
#include "draw/draw.h"
#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw {

struct BlendFrame {
  BlendRect rect;  // the clipped rectangle: source pixels and back-buffer pixels
  int x = 0;       // where the rectangle's top-left lands on the back buffer
  int y = 0;
  Surface* source = nullptr;
  Surface* back = nullptr;
  vuPlatform::Rect bounds;  // clipRect within the back buffer: where rays may still reach
};

// 1: nothing left after clipping; 0: a lock was refused or the rectangle reaches outside a
// surface (nothing locked any more); -1: both surfaces locked and *frame filled.
int BeginBlend(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom,
               BlendFrame* frame);
void EndBlend(const BlendFrame& frame);

template <typename Walk>
int RunBlend(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom,
             Walk walk) {
  BlendFrame frame;
  const int begun = BeginBlend(x, y, obj, srcLeft, srcTop, srcRight, srcBottom, &frame);
  if (begun >= 0) return begun;
  walk(frame);
  EndBlend(frame);
  return 1;
}

// The pixel format's fields as the kernels read them.
BlendParams FormatParams();
// Levels outside 0..31 become the nearest end; factors outside 0..1 too (NaN counts as 0).
int ClampLevel(int level);
float ClampUnit(float f);
// A pixel's five-bit fields through pixelToRgb5, and their composition.
inline const uint8_t* Rgb5(uint16_t p) { return state.pixelToRgb5[p]; }
inline uint16_t Compose5(int r, int g, int b) {
  return static_cast<uint16_t>(r << state.red5Shift | g << state.green5Shift |
                               b << state.blue5Shift);
}

}  // namespace vuDraw
