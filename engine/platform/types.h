// Small types shared by the platform layer and the engine: pixel formats and rectangles.
// Nothing here depends on a backend.
#pragma once
#include <cstdint>

namespace vuPlatform {

// @addtogroup screen
// @{

// A 16-bit RGB pixel layout, described by its masks as a display device reports them.
struct PixelFormat {
  uint32_t redMask = 0xF800;    // the red field's bits
  uint32_t greenMask = 0x07E0;  // the green field's bits
  uint32_t blueMask = 0x001F;   // the blue field's bits
  int bits = 16;                // bits per pixel
};

inline constexpr PixelFormat kRgb565{0xF800, 0x07E0, 0x001F, 16};  // 5 red, 6 green, 5 blue bits
inline constexpr PixelFormat kRgb555{0x7C00, 0x03E0, 0x001F, 16};  // 5 bits each, top bit unused

// True for the 5-5-5 layout (judged by its green field), false for 5-6-5 and anything else.
inline bool IsRgb555(const PixelFormat& f) { return f.greenMask == 0x03E0; }

// Left and top inclusive, right and bottom exclusive.
struct Rect {
  int left = 0;    // the first column inside
  int top = 0;     // the first row inside
  int right = 0;   // the first column past the right edge
  int bottom = 0;  // the first row past the bottom edge
};

// @}

}  // namespace vuPlatform
