// The picture's place in the output and the nearest-pixel scaler that widens 16-bit pixels to
// 32 bits on the way: pointer walks over rows, tables built once, whole rows copied for height.
#include "platform/sdl/frame_scale.h"

#include <cstddef>
#include <cstring>

namespace vuPlatform {

// Both shapes are compared by cross-multiplying in 64 bits, so neither rounding nor overflow picks
// the wrong side. For 640x480 in 1920x1080 the whole multiple is min(3, 2) = 2, giving 1280x960 at
// (320, 60); the plain fit gives 1440x1080 at (240, 0).
FrameRect FitPicture(int width, int height, int outWidth, int outHeight, bool wholeMultiples) {
  FrameRect r;
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return r;
  const int64_t w = width, h = height, ow = outWidth, oh = outHeight;
  int64_t fw = 0, fh = 0;
  const int64_t whole = ow / w < oh / h ? ow / w : oh / h;
  if (wholeMultiples && whole >= 1) {
    fw = w * whole;
    fh = h * whole;
  } else if (ow * h > oh * w) {  // a wider output: bars left and right
    fh = oh;
    fw = w * oh / h;
  } else {  // a taller one: bars above and below
    fw = ow;
    fh = h * ow / w;
  }
  // A very thin picture can round to nothing: 1000x1 in 10x10 gives a height of 10 / 1000 = 0, so
  // the rectangle stays empty.
  if (fw <= 0 || fh <= 0) return r;
  r.w = static_cast<int>(fw);
  r.h = static_cast<int>(fh);
  r.x = (outWidth - r.w) / 2;
  r.y = (outHeight - r.h) / 2;
  return r;
}

namespace {

// A channel of `bits` bits at `shift` in the pixel, widened to 8 bits by repeating its top bits.
uint32_t Widen(uint32_t pixel, int shift, int bits) {
  const uint32_t c = (pixel >> shift) & ((1u << bits) - 1);
  // Six bits give c << 2 | c >> 4, so 63 becomes 255 and 32 becomes 130. The second shift needs at
  // least four bits to stay non-negative.
  return ((c << (8 - bits)) | (c >> (2 * bits - 8))) & 0xFF;
}

// Blue and the start of green sit at the same bits in both layouts; only red's place and green's
// width differ. In 5-5-5 the top bit is ignored.
uint32_t Colour(uint32_t pixel, bool rgb555, int redShift, int greenShift, int blueShift) {
  const int greenBits = rgb555 ? 5 : 6;
  const int redAt = rgb555 ? 10 : 11;
  return Widen(pixel, redAt, 5) << redShift | Widen(pixel, 5, greenBits) << greenShift |
         Widen(pixel, 0, 5) << blueShift;
}

}  // namespace

void BuildColourTable(ColourTable* t, bool rgb555, int redShift, int greenShift, int blueShift,
                      uint32_t fill) {
  // One entry for every uint16_t value, so WidenPixel can index without a bounds check once the
  // table is built.
  t->colour.resize(65536);
  for (uint32_t p = 0; p < 65536; ++p)
    t->colour[p] = Colour(p, rgb555, redShift, greenShift, blueShift) | fill;
}

void FrameScaler::Prepare(int width, int height, const FrameRect& rect) {
  if (width == width_ && height == height_ && rect.x == rect_.x && rect.y == rect_.y &&
      rect.w == rect_.w && rect.h == rect_.h)
    return;
  width_ = width;
  height_ = height;
  rect_ = rect;
  // Only the width decides this, since the height always goes through rows_: 640 to 1280 gives 2,
  // 640 to 1440 gives 0.
  wholeFactor_ = width > 0 && rect.w % width == 0 ? rect.w / width : 0;
  // The centre of output pixel i lies at (i + 1/2) * size / outSize in the source.
  columns_.assign(rect.w > 0 ? rect.w : 0, 0);
  // Doubling both sides keeps the half pixel in integers. For 640 to 1440 the first columns are 0,
  // 0, 1, 1, 2, and the last index stays below width.
  for (int i = 0; i < rect.w; ++i)
    columns_[i] = static_cast<int>((2 * static_cast<int64_t>(i) + 1) * width / (2 * int64_t{rect.w}));
  rows_.assign(rect.h > 0 ? rect.h : 0, 0);
  for (int i = 0; i < rect.h; ++i)
    rows_[i] = static_cast<int>((2 * static_cast<int64_t>(i) + 1) * height / (2 * int64_t{rect.h}));
}

namespace {

void RowOnce(const uint16_t* src, int width, const ColourTable& c, uint32_t* out) {
  for (int x = 0; x < width; ++x) out[x] = WidenPixel(c, src[x]);
}

void RowTwice(const uint16_t* src, int width, const ColourTable& c, uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = WidenPixel(c, src[x]);
    out[0] = p;
    out[1] = p;
    out += 2;
  }
}

void RowWhole(const uint16_t* src, int width, int factor, const ColourTable& c, uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = WidenPixel(c, src[x]);
    for (int k = 0; k < factor; ++k) out[k] = p;
    out += factor;
  }
}

void RowMapped(const uint16_t* src, const int* columns, int count, const ColourTable& c,
               uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = WidenPixel(c, src[columns[x]]);
}

}  // namespace

void FrameScaler::Scale(const uint16_t* pixels, int pitchPixels, const ColourTable& colours,
                        uint8_t* out, int outPitchBytes) const {
  if (pixels == nullptr || out == nullptr || rect_.w <= 0 || rect_.h <= 0) return;
  const size_t rowBytes = static_cast<size_t>(rect_.w) * 4;
  uint8_t* row = out + static_cast<ptrdiff_t>(rect_.y) * outPitchBytes + rect_.x * 4;
  const uint8_t* previous = nullptr;
  // No source row is -1, so the first row is always converted and previous is set before any copy.
  int previousSource = -1;
  for (int y = 0; y < rect_.h; ++y, row += outPitchBytes) {
    const int sy = rows_[y];
    // rows_ never decreases, so equal source rows are adjacent and comparing with the last
    // converted one is enough.
    if (sy == previousSource) {
      std::memcpy(row, previous, rowBytes);
      continue;
    }
    const uint16_t* src = pixels + static_cast<ptrdiff_t>(sy) * pitchPixels;
    uint32_t* dst = reinterpret_cast<uint32_t*>(row);
    switch (wholeFactor_) {
      case 1: RowOnce(src, width_, colours, dst); break;
      case 2: RowTwice(src, width_, colours, dst); break;
      case 0: RowMapped(src, columns_.data(), rect_.w, colours, dst); break;
      default: RowWhole(src, width_, wholeFactor_, colours, dst); break;
    }
    previous = row;
    previousSource = sy;
  }
}

}  // namespace vuPlatform
