// The blend kernels written with AVX-512 instructions (F, BW and VL), each function built for
// them alone: only the AVX-512 set calls them, once the processor is known to have them.
#pragma once
#include "draw/blend/blend_rows.h"

namespace vuDraw {

#if defined(__x86_64__)
bool HasAvx512();
// The mix and the brightness through BlendParams::lookup, 32 pixels a step.
void MixLookupAvx512(const BlendRect& rect, const BlendParams& params);
void BrightnessLookupAvx512(const BlendRect& rect, const BlendParams& params);
// The grey copy of the five-bit fields.
void GreyAvx512(const BlendRect& rect, const BlendParams& params);
#endif

}  // namespace vuDraw
