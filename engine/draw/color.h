// Colours as the engine's callers give them, COLORREF values (0x00BBGGRR), and the 16-bit pixel
// values of a surface: the display's own conversion, each 8-bit component keeping as many of its
// top bits as its field has.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuDraw {

// @addtogroup screen
// @{

// The pixel a COLORREF becomes in the given format (vuDraw::state.pixelFormat for the back
// buffer); bits above the 24 colour bits are ignored.
uint16_t ColorRefToPixel(const vuPlatform::PixelFormat& format, uint32_t colorRef);
// The COLORREF a pixel stands for, each field widened to 8 bits (v x 255 / its maximum), so
// converting it back gives the same pixel.
uint32_t PixelToColorRef(const vuPlatform::PixelFormat& format, uint16_t pixel);

// @}

// @cond internal
// The same conversion as three tables, one per 8-bit component, for whole pictures: the pixel
// of a 0x00RRGGBB colour is red[r] | green[g] | blue[b].
struct ComponentTables {
  uint16_t red[256];
  uint16_t green[256];
  uint16_t blue[256];
  uint16_t Pixel(uint32_t rgb) const {
    return static_cast<uint16_t>(red[rgb >> 16 & 0xFF] | green[rgb >> 8 & 0xFF] | blue[rgb & 0xFF]);
  }
};
void BuildComponentTables(const vuPlatform::PixelFormat& format, ComponentTables* out);
// @endcond

}  // namespace vuDraw
