// What the blend family keeps between calls, a part of the one vuDraw record (draw.h).
#pragma once

namespace vuDraw {

// @cond internal

// What the blend members keep between calls.
struct BlendState {
  int glowNoisePosition = 0;  // DrawGlow's read position in noiseTable, kept between calls
};

// @endcond

}  // namespace vuDraw
