// The blend kernels written with AVX2 instructions, built in a file of their own with AVX2
// enabled. Only the sets for AVX2 processors call them; the pairwise five-bit forms only where
// red's and blue's five bits lie in different bytes of the pixel (RGB565 and RGB555).
#pragma once
#include "draw/blend/blend_rows.h"

namespace vuDraw {

#if defined(__x86_64__)
void CrossFadePairsAvx2(const BlendRect& rect, const BlendParams& params);
void AddPairsAvx2(const BlendRect& rect, const BlendParams& params);
void SubtractPairsAvx2(const BlendRect& rect, const BlendParams& params);
// These work in any format whose fields fit 16-bit lanes.
void MixFloatAvx2(const BlendRect& rect, const BlendParams& params);
void BrightnessScaleAvx2(const BlendRect& rect, const BlendParams& params);
void GreyAvx2(const BlendRect& rect, const BlendParams& params);
#endif

}  // namespace vuDraw
