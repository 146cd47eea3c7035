// The device-context stand-in: COLORREF <-> pixel conversion by field truncation and
// replication, single-pixel access, and StretchBlt from bitmaps and surfaces.
#include "draw/gdi.h"

#include <vector>

#include "draw/device.h"

namespace vuDraw {
namespace {

struct FieldShape {
  int shift = 0;
  int bits = 0;
};

FieldShape ShapeOf(uint32_t mask) {
  FieldShape f;
  if (mask == 0) return f;
  while (((mask >> f.shift) & 1) == 0) ++f.shift;
  while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) ++f.bits;
  return f;
}

uint32_t Narrow(uint32_t component8, uint32_t mask) {
  const FieldShape f = ShapeOf(mask);
  if (f.bits == 0) return 0;
  const uint32_t v = f.bits >= 8 ? component8 << (f.bits - 8) : component8 >> (8 - f.bits);
  return (v << f.shift) & mask;
}

// A field widened to 8 bits (v * 255 / max), so narrowing it again gives it back.
uint32_t Widen(uint32_t pixel, uint32_t mask) {
  const FieldShape f = ShapeOf(mask);
  if (f.bits == 0) return 0;
  const uint32_t v = (pixel & mask) >> f.shift;
  if (f.bits >= 8) return v >> (f.bits - 8);
  return v * 255 / ((1u << f.bits) - 1);
}

// Builds the column table and walks the destination rows that map inside the source.
template <typename Fetch>
void Stretch(Surface* dst, int dw, int dh, int srcW, int srcH, int sx, int sy, int sw, int sh,
             Fetch fetch) {
  if (dst == nullptr || dst->pixels.empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int w = dw < dst->width ? dw : dst->width;
  const int h = dh < dst->height ? dh : dst->height;
  static std::vector<int> columns;
  if (columns.size() < static_cast<size_t>(w)) columns.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) columns[x] = sx + static_cast<int>(static_cast<int64_t>(x) * sw / dw);
  for (int y = 0; y < h; ++y) {
    const int from = sy + static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    if (from < 0 || from >= srcH) continue;
    uint16_t* row = dst->Row(y);
    for (int x = 0; x < w; ++x) {
      const int c = columns[x];
      if (c >= 0 && c < srcW) row[x] = fetch(c, from);
    }
  }
}

}  // namespace

uint16_t ColorRefToPixel(const vuPlatform::PixelFormat& f, uint32_t colorRef) {
  const uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
  return static_cast<uint16_t>(Narrow(r, f.redMask) | Narrow(g, f.greenMask) |
                               Narrow(b, f.blueMask));
}

uint32_t PixelToColorRef(const vuPlatform::PixelFormat& f, uint16_t pixel) {
  return Widen(pixel, f.redMask) | Widen(pixel, f.greenMask) << 8 | Widen(pixel, f.blueMask) << 16;
}

void BuildComponentTables(const vuPlatform::PixelFormat& f, ComponentTables* out) {
  for (uint32_t c = 0; c < 256; ++c) {
    out->red[c] = static_cast<uint16_t>(Narrow(c, f.redMask));
    out->green[c] = static_cast<uint16_t>(Narrow(c, f.greenMask));
    out->blue[c] = static_cast<uint16_t>(Narrow(c, f.blueMask));
  }
}

bool CanGetDc(const Surface* surface) {
  return surface != nullptr && !surface->lost && !surface->pixels.empty();
}

void DcSetPixel(Surface* s, int x, int y, uint32_t colorRef) {
  if (!CanGetDc(s) || x < 0 || y < 0 || x >= s->width || y >= s->height) return;
  s->Row(y)[x] = ColorRefToPixel(s->format, colorRef);
}

uint32_t DcGetPixel(const Surface* s, int x, int y) {
  if (!CanGetDc(s) || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0xFFFFFFFFu;
  return PixelToColorRef(s->format, s->Row(y)[x]);
}

void StretchBitmap(Surface* dst, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                   int sh) {
  if (!CanGetDc(dst)) return;
  // Each component narrows on its own: three tables built once replace the field arithmetic
  // per pixel (a whole picture passes through here when it is scaled).
  ComponentTables tables;
  BuildComponentTables(dst->format, &tables);
  Stretch(dst, dw, dh, src.width, src.height, sx, sy, sw, sh, [&](int x, int y) {
    return tables.Pixel(src.pixels[static_cast<size_t>(y) * src.width + x]);
  });
}

void StretchSurface(Surface* dst, int dw, int dh, const Surface& src, int sx, int sy, int sw,
                    int sh) {
  if (!CanGetDc(dst) || !CanGetDc(&src)) return;
  // Scaling a surface onto itself reads from a copy, as the context's own buffer would.
  Surface copy;
  const Surface* from = &src;
  if (dst == &src) {
    copy = src;
    if (copy.pixels.empty()) return;  // no memory for the copy
    from = &copy;
  }
  Stretch(dst, dw, dh, from->width, from->height, sx, sy, sw, sh,
          [&](int x, int y) { return from->Row(y)[x]; });
}

}  // namespace vuDraw
