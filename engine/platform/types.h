// Small types shared by the platform layer and the engine: pixel formats and rectangles.
// Nothing here depends on a backend.
#pragma once
#include <cstdint>

namespace vuPlatform {

// A 16-bit RGB pixel layout, described by its masks as a display device reports them.
struct PixelFormat {
  uint32_t redMask = 0xF800;
  uint32_t greenMask = 0x07E0;
  uint32_t blueMask = 0x001F;
  int bits = 16;
};

inline constexpr PixelFormat kRgb565{0xF800, 0x07E0, 0x001F, 16};
inline constexpr PixelFormat kRgb555{0x7C00, 0x03E0, 0x001F, 16};

inline bool IsRgb555(const PixelFormat& f) { return f.greenMask == 0x03E0; }

// Left and top inclusive, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

}  // namespace vuPlatform
