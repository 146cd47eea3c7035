// Reading BMP images: what common editors write (1, 4 and 8-bit palettes, 16, 24 and 32-bit
// with or without bit fields, bottom-up and top-down, RLE4 and RLE8). A malformed, truncated
// or oversized file is refused, never read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/surface.h"

namespace vuDraw {

// @cond internal

// A decoded image: rows from the top, each pixel 0x00RRGGBB (the byte order of a COLORREF
// reversed, as the device context hands colours to a surface).
struct Bitmap {
  int width = 0;                 // in pixels
  int height = 0;                // in rows
  std::vector<uint32_t> pixels;  // width x height, row after row, no padding
};

// Decodes a BMP held in memory into *out; false, *out untouched, when it is not a usable BMP
// (null pointers included).
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out);
// Reads and decodes a file; false when it cannot be opened or is not a usable BMP.
bool LoadBmpFile(const char* path, Bitmap* out);

// Decodes straight into a new surface of the picture's size in the given format, without the
// 32-bit picture between: each colour is narrowed as a device-context copy narrows it, so the
// pixels are those of DecodeBmp copied on unscaled. nullptr when it is not a usable BMP (the
// same ones DecodeBmp refuses) or the surface cannot be made.
std::unique_ptr<Surface> DecodeBmpToSurface(const uint8_t* data, size_t size,
                                            const vuPlatform::PixelFormat& format,
                                            bool systemMemory);
// Reads a file and decodes it as DecodeBmpToSurface does.
std::unique_ptr<Surface> LoadBmpFileToSurface(const char* path,
                                              const vuPlatform::PixelFormat& format,
                                              bool systemMemory);

// @endcond

}  // namespace vuDraw
