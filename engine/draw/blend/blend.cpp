// The blend members whose rule mixes each source pixel with the pixel under it and nothing
// else, and the frame they all share. Their arguments become the parameters of one kernel of
// blend_rows.cpp, which walks the whole clipped rectangle.
#include "draw/blend/blend.h"

#include <cstdint>

#include "draw/blend/blend_frame.h"
#include "draw/blit.h"
#include "draw/draw.h"

namespace vuDraw {

// ---- the shared frame ---------------------------------------------------------------------------

int BeginBlend(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom,
               BlendFrame* frame) {
  vuPlatform::Rect src{srcLeft, srcTop, srcRight, srcBottom};
  if (!ClipBlit(&x, &y, &src)) return 1;
  Surface* source = ObjectSurface(obj);
  Surface* back = state.backBuffer.get();
  if (LockSurface(source) == nullptr) return 0;
  if (LockSurface(back) == nullptr) {
    UnlockSurface(source);
    return 0;
  }
  const int w = src.right - src.left, h = src.bottom - src.top;
  // The clip rectangle may reach past the back buffer and the source rectangle past its
  // object: such a rectangle is refused whole, as the plain copy refuses it, rather than
  // touching memory outside either surface. Without the tables there is nothing to blend with.
  const bool inside = src.left >= 0 && src.top >= 0 && src.right <= source->width &&
                      src.bottom <= source->height && x >= 0 && y >= 0 &&
                      static_cast<int64_t>(x) + w <= back->width &&
                      static_cast<int64_t>(y) + h <= back->height;
  if (!inside || state.pixelToRgb5 == nullptr) {
    UnlockSurface(source);
    UnlockSurface(back);
    return 0;
  }
  frame->rect.src = source->Row(src.top) + src.left;
  frame->rect.srcPitch = source->pitch;
  frame->rect.dst = back->Row(y) + x;
  frame->rect.dstPitch = back->pitch;
  frame->rect.width = w;
  frame->rect.height = h;
  frame->x = x;
  frame->y = y;
  frame->source = source;
  frame->back = back;
  const vuPlatform::Rect& clip = state.clipRect;
  frame->bounds = {clip.left > 0 ? clip.left : 0, clip.top > 0 ? clip.top : 0,
                   clip.right < back->width ? clip.right : back->width,
                   clip.bottom < back->height ? clip.bottom : back->height};
  return -1;
}

void EndBlend(const BlendFrame& frame) {
  UnlockSurface(frame.source);
  UnlockSurface(frame.back);
}

BlendParams FormatParams() {
  BlendParams p;
  p.shift[0] = state.redShift, p.shift[1] = state.greenShift, p.shift[2] = state.blueShift;
  p.max[0] = static_cast<uint16_t>(state.redMax), p.max[1] = static_cast<uint16_t>(state.greenMax);
  p.max[2] = static_cast<uint16_t>(state.blueMax);
  p.shift5[0] = state.red5Shift, p.shift5[1] = state.green5Shift, p.shift5[2] = state.blue5Shift;
  p.spare = static_cast<uint16_t>(~(state.redMask | state.greenMask | state.blueMask));
  return p;
}

int ClampLevel(int level) { return level < 0 ? 0 : level > 31 ? 31 : level; }

float ClampUnit(float f) {
  if (!(f > 0.0f)) return 0.0f;  // also NaN
  return f > 1.0f ? 1.0f : f;
}

namespace {

int RunKernel(BlendOp op, const BlendParams& params, int x, int y, int obj, int l, int t, int r,
              int b) {
  return RunBlend(x, y, obj, l, t, r, b,
                  [&](const BlendFrame& f) { ActiveBlendKernel(op)(f.rect, params); });
}

// Multipliers in 1/1024 for the float weights that give the float rule's result for every
// pair of field values, found once per set of weights (the last set is remembered); false
// when rounding does not give one, and the kernel then works in floats.
bool FindMultipliers(BlendParams* p, bool readsBack) {
  static BlendParams last;
  static bool lastFound = false, lastReadsBack = false;
  bool same = readsBack == lastReadsBack;
  for (int f = 0; f < 3; ++f)
    same = same && p->max[f] == last.max[f] && p->srcWeight[f] == last.srcWeight[f] &&
           p->dstWeight[f] == last.dstWeight[f];
  if (same) {
    for (int f = 0; f < 3; ++f) p->srcMul[f] = last.srcMul[f], p->dstMul[f] = last.dstMul[f];
    return lastFound;
  }
  bool found = true;
  for (int f = 0; f < 3 && found; ++f) {
    const float ws = p->srcWeight[f], wd = readsBack ? p->dstWeight[f] : 0.0f;
    const int a = static_cast<int>(ws * 1024 + 0.5f), b = static_cast<int>(wd * 1024 + 0.5f);
    p->srcMul[f] = static_cast<uint16_t>(a), p->dstMul[f] = static_cast<uint16_t>(b);
    if ((a + b) * p->max[f] > 65535) found = false;
    const int dmax = readsBack ? p->max[f] : 0;
    for (int s = 0; s <= p->max[f] && found; ++s)
      for (int d = 0; d <= dmax && found; ++d) {
        const int want = readsBack ? static_cast<int>(ws * s + wd * d) : static_cast<int>(s * ws);
        found = want == ((s * a + d * b) >> 10);
      }
  }
  last = *p, lastFound = found, lastReadsBack = readsBack;
  return found;
}

// The kernel of a mix: in integers where multipliers were found, the mean where both are
// one half, through tables where the kernels read them (searched for new weights only when
// the rectangle is large enough to repay the search), in floats otherwise.
BlendOp MixOp(BlendParams* p, int l, int t, int r, int b) {
  if (!FindMultipliers(p, true)) {
    const int64_t area = (static_cast<int64_t>(r) - l) * (static_cast<int64_t>(b) - t);
    if (ActiveSetReadsLookups()) p->lookup = FindBlendLookup(*p, true, area >= 65536);
    return kBlendMix;
  }
  for (int f = 0; f < 3; ++f)
    if (p->srcMul[f] != 512 || p->dstMul[f] != 512) return kBlendMixExact;
  p->mask = static_cast<uint16_t>(state.halfMask);
  return p->spare != 0 ? kBlendAverageSpare : kBlendAverage;
}

BlendParams MixParams(float aR, float aG, float aB) {
  BlendParams p = FormatParams();
  const float a[3] = {ClampUnit(aR), ClampUnit(aG), ClampUnit(aB)};
  for (int f = 0; f < 3; ++f) {
    p.srcWeight[f] = a[f];
    p.dstWeight[f] = 1.0f - a[f];
  }
  return p;
}

BlendParams CrossFadeParams(int levelR, int levelG, int levelB) {
  BlendParams p = FormatParams();
  const int level[3] = {ClampLevel(levelR), ClampLevel(levelG), ClampLevel(levelB)};
  for (int f = 0; f < 3; ++f) {
    p.srcCut[f] = 31 - level[f];
    p.dstCut[f] = level[f];
  }
  return p;
}

BlendParams DarkenParams(int levelR, int levelG, int levelB) {
  BlendParams p = FormatParams();
  p.srcCut[0] = 31 - ClampLevel(levelR);
  p.srcCut[1] = 31 - ClampLevel(levelG);
  p.srcCut[2] = 31 - ClampLevel(levelB);
  return p;
}

// The brightness from a table where the kernels read one, else by one multiplier per field
// where those give the float rule (every factor below 1), in floats otherwise.
BlendOp BrightnessOp(BlendParams* p) {
  if (ActiveSetReadsLookups()) p->lookup = FindBlendLookup(*p, false);
  if (p->lookup != nullptr) return kBlendBrightness;
  if (FindBrightnessScale(p)) return kBlendBrightnessScale;
  return FindMultipliers(p, false) ? kBlendBrightnessExact : kBlendBrightness;
}

BlendParams BrightnessParams(float fR, float fG, float fB) {
  BlendParams p = FormatParams();
  p.srcWeight[0] = ClampUnit(fR), p.srcWeight[1] = ClampUnit(fG), p.srcWeight[2] = ClampUnit(fB);
  return p;
}

}  // namespace

// ---- the members --------------------------------------------------------------------------------

int DrawHalf(int x, int y, int obj, int l, int t, int r, int b) {
  BlendParams p = FormatParams();
  p.mask = static_cast<uint16_t>(state.halfMask);
  return RunKernel(kBlendHalf, p, x, y, obj, l, t, r, b);
}

int DrawAlpha(int x, int y, float a, int obj, int l, int t, int r, int b) {
  BlendParams p = MixParams(a, a, a);
  const BlendOp op = MixOp(&p, l, t, r, b);
  return RunKernel(op, p, x, y, obj, l, t, r, b);
}

int DrawAlphaRGB(int x, int y, float aR, float aG, float aB, int obj, int l, int t, int r, int b) {
  BlendParams p = MixParams(aR, aG, aB);
  const BlendOp op = MixOp(&p, l, t, r, b);
  return RunKernel(op, p, x, y, obj, l, t, r, b);
}

int DrawCrossFade(int x, int y, int level, int obj, int l, int t, int r, int b) {
  return RunKernel(kBlendCrossFade, CrossFadeParams(level, level, level), x, y, obj, l, t, r, b);
}

int DrawCrossFadeRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int l, int t, int r,
                     int b) {
  return RunKernel(kBlendCrossFade, CrossFadeParams(levelR, levelG, levelB), x, y, obj, l, t, r, b);
}

int DrawAdd(int x, int y, int obj, int l, int t, int r, int b) {
  return RunKernel(kBlendAdd, FormatParams(), x, y, obj, l, t, r, b);
}

int DrawAddLevel(int x, int y, float f, int obj, int l, int t, int r, int b) {
  BlendParams p = FormatParams();
  p.srcCut[0] = static_cast<int>(31.0f - 31.0f * ClampUnit(f));
  return RunKernel(kBlendAdd, p, x, y, obj, l, t, r, b);
}

int DrawSubtract(int x, int y, int obj, int l, int t, int r, int b) {
  return RunKernel(kBlendSubtract, FormatParams(), x, y, obj, l, t, r, b);
}

int DrawChannels(int x, int y, int keepR, int keepG, int keepB, int obj, int l, int t, int r,
                 int b) {
  BlendParams p = FormatParams();
  p.mask =
      static_cast<uint16_t>((keepR != 0 ? state.redMask : 0) | (keepG != 0 ? state.greenMask : 0) |
                            (keepB != 0 ? state.blueMask : 0));
  return RunKernel(kBlendChannels, p, x, y, obj, l, t, r, b);
}

int DrawBrightness(int x, int y, float f, int obj, int l, int t, int r, int b) {
  BlendParams p = BrightnessParams(f, f, f);
  const BlendOp op = BrightnessOp(&p);
  return RunKernel(op, p, x, y, obj, l, t, r, b);
}

int DrawBrightnessRGB(int x, int y, float fR, float fG, float fB, int obj, int l, int t, int r,
                      int b) {
  BlendParams p = BrightnessParams(fR, fG, fB);
  const BlendOp op = BrightnessOp(&p);
  return RunKernel(op, p, x, y, obj, l, t, r, b);
}

int DrawDarken(int x, int y, int level, int obj, int l, int t, int r, int b) {
  return RunKernel(kBlendDarken, DarkenParams(level, level, level), x, y, obj, l, t, r, b);
}

int DrawDarkenRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int l, int t, int r,
                  int b) {
  return RunKernel(kBlendDarken, DarkenParams(levelR, levelG, levelB), x, y, obj, l, t, r, b);
}

int DrawGrey(int x, int y, int obj, int l, int t, int r, int b) {
  return RunKernel(kBlendGrey, FormatParams(), x, y, obj, l, t, r, b);
}

}  // namespace vuDraw
