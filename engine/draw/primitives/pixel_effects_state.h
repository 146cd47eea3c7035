// What the pixel effects keep between calls, a part of the one vuDraw record (draw.h).
#pragma once

namespace vuDraw {

// @cond internal

// Where a noise-driven effect reads the noise table next, and the smoke's step counter.
struct NoiseWalk {
  int position = 0;  // the next entry of the noise table
  int counter = 0;   // pixels since the smoke last copied one unblurred
};

// Each noise-driven effect walks the noise table on its own, kept between calls.
struct PixelEffectState {
  NoiseWalk smokeWalk;      // Smoke's
  NoiseWalk smokeFadeWalk;  // SmokeFade's
  NoiseWalk noiseWalk;      // AddNoise's
  NoiseWalk noiseRgbWalk;   // AddNoiseRGB's
};

// @endcond

}  // namespace vuDraw
