// The gradient members: an alpha blend or cross-fade whose weights ramp towards the source
// along the rectangle. The weights change only at ramp steps, so the rectangle is cut into
// bands of equal weights (rows when vertical, columns otherwise) and each band goes through
// the plain member's kernel; the rule reads no other pixel, so the order of bands is free.
#include <cstdint>

#include "draw/blend/blend.h"
#include "draw/blend/blend_frame.h"

namespace vuDraw {
namespace {

// Walks the ramp along `length` rows or columns: before index k, if k > start the counter
// goes up, and reaching step takes a ramp step. Calls band(first, count) for every run of
// indices drawn with the same weights, after setting them through ramp(steps taken so far).
template <typename Ramp, typename Band>
void WalkRamp(int length, int start, int step, Ramp ramp, Band band) {
  const int from = static_cast<uint16_t>(start);  // taken as an unsigned 16-bit value
  const int every = step < 1 ? 1 : step;
  int counter = 0, steps = 0, first = 0;
  ramp(0);
  for (int k = 0; k < length; ++k) {
    if (k <= from) continue;
    if (++counter < every) continue;
    counter = 0;
    // Past 32 steps every weight is at its end: the rest is one band.
    if (steps >= 32) continue;
    band(first, k - first);
    first = k;
    ramp(++steps);
  }
  band(first, length - first);
}

// The part of the frame's rectangle from index first, count long, along the ramp's axis.
BlendRect Part(const BlendRect& whole, bool vertical, int first, int count) {
  BlendRect r = whole;
  if (vertical) {
    r.src += static_cast<size_t>(first) * r.srcPitch;
    r.dst += static_cast<size_t>(first) * r.dstPitch;
    r.height = count;
  } else {
    r.src += first;
    r.dst += first;
    r.width = count;
  }
  return r;
}

int RunGradient(BlendOp op, BlendParams* p, const BlendParams& first,
                void (*ramp)(BlendParams*, const BlendParams&, int), int vertical, int start,
                int step, int x, int y, int obj, int l, int t, int r, int b) {
  return RunBlend(x, y, obj, l, t, r, b, [&](const BlendFrame& f) {
    const bool down = vertical != 0;
    const BlendKernel kernel = ActiveBlendKernel(op);
    WalkRamp(
        down ? f.rect.height : f.rect.width, start, step, [&](int steps) { ramp(p, first, steps); },
        [&](int from, int count) {
          if (count > 0) kernel(Part(f.rect, down, from, count), *p);
        });
  });
}

// Alpha: the destination's weight w = 1 - a falls by 1/32 a step, never below 0, stepped
// one at a time as the plain walk does so the float values are the same.
void AlphaRamp(BlendParams* p, const BlendParams& first, int steps) {
  for (int f = 0; f < 3; ++f) {
    float w = first.dstWeight[f];
    for (int i = 0; i < steps; ++i) {
      w -= 1.0f / 32;
      if (w < 0.0f) w = 0.0f;
    }
    p->dstWeight[f] = w;
    p->srcWeight[f] = 1.0f - w;
  }
}

// Cross-fade: the table level L = 31 - level falls by one a step, never below 0.
void CrossFadeRamp(BlendParams* p, const BlendParams& first, int steps) {
  for (int f = 0; f < 3; ++f) {
    const int level = first.srcCut[f] - steps;
    p->srcCut[f] = level < 0 ? 0 : level;
    p->dstCut[f] = 31 - p->srcCut[f];
  }
}

}  // namespace

int DrawAlphaGradient(int x, int y, float aR, float aG, float aB, int vertical, int start, int step,
                      int obj, int l, int t, int r, int b) {
  BlendParams first = FormatParams();
  first.dstWeight[0] = 1.0f - ClampUnit(aR);
  first.dstWeight[1] = 1.0f - ClampUnit(aG);
  first.dstWeight[2] = 1.0f - ClampUnit(aB);
  BlendParams p = first;
  return RunGradient(kBlendMix, &p, first, AlphaRamp, vertical, start, step, x, y, obj, l, t, r, b);
}

int DrawCrossFadeGradient(int x, int y, int levelR, int levelG, int levelB, int vertical, int start,
                          int step, int obj, int l, int t, int r, int b) {
  BlendParams first = FormatParams();
  first.srcCut[0] = 31 - ClampLevel(levelR);
  first.srcCut[1] = 31 - ClampLevel(levelG);
  first.srcCut[2] = 31 - ClampLevel(levelB);
  BlendParams p = first;
  return RunGradient(kBlendCrossFade, &p, first, CrossFadeRamp, vertical, start, step, x, y, obj, l,
                     t, r, b);
}

}  // namespace vuDraw
