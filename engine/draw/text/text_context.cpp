// The device context of the open font and the string drawing under every text call: glyphs
// come from the platform's rasteriser (cached), pixels are written here in the surface's format.
#include "draw/text/text_context.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "draw/draw.h"
#include "draw/gdi.h"
#include "draw/objects.h"
#include "platform/charset.h"
#include "draw/text/glyph_cache.h"

namespace vuDraw::text {
namespace {

using vuPlatform::Rect;

// Unicode value + 1 of each CP932 code, 0 until first asked (one iconv call per character).
uint32_t unicodeOf[1 << 16];

// The last face name converted for the rasteriser: the HUD makes the same font every frame.
std::string lastFaceCp932;
std::string lastFaceUtf8;

const std::string& FaceUtf8(const char* name) {
  if (name != lastFaceCp932) {
    lastFaceCp932 = name;
    lastFaceUtf8 = vuPlatform::Cp932ToUtf8(name);
  }
  return lastFaceUtf8;
}

Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

#if defined(__x86_64__)
// A narrow glyph's rows, each one masked store of the ink over the row's 32 pixels: the
// pixels the mask leaves out are neither read nor written.
__attribute__((target("avx512f,avx512bw"))) void InkRowsAvx512(uint16_t* dst, ptrdiff_t pitch,
                                                               const uint32_t* ink, int rows,
                                                               uint16_t pixel) {
  const __m512i v = _mm512_set1_epi16(static_cast<short>(pixel));
  for (int y = 0; y < rows; ++y, dst += pitch)
    if (ink[y] != 0) _mm512_mask_storeu_epi16(dst, ink[y], v);
}

bool HasInkRows() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }();
  return has;
}
#endif

// The glyph's ink runs over the surface; positions are 64-bit so that far-off coordinates
// cannot overflow. A glyph wholly inside the box (the usual case) skips the per-run clipping.
void DrawGlyph(Surface* s, const Rect& box, int64_t x, int64_t y, const Glyph& g,
               uint16_t pixel) {
  if (g.runCount == 0) return;
  const int64_t x0 = x + g.left, y0 = y + g.top;
  if (x0 >= box.right || y0 >= box.bottom || x0 + g.width <= box.left ||
      y0 + g.height <= box.top)
    return;
  const GlyphRun* run = g.runs;
  const GlyphRun* const end = g.runs + g.runCount;
  if (x0 >= box.left && y0 >= box.top && x0 + g.width <= box.right &&
      y0 + g.height <= box.bottom) {
    uint16_t* const origin = s->Row(static_cast<int>(y0)) + x0;
    const ptrdiff_t pitch = s->pitch;
#if defined(__x86_64__)
    if (g.rowInk != nullptr && HasInkRows()) {
      InkRowsAvx512(origin, pitch, g.rowInk, g.height, pixel);
      return;
    }
#endif
    for (; run != end; ++run) {
      // Locals, as a pixel store could otherwise change the run as far as the compiler knows.
      const int length = run->length;
      uint16_t* dst = origin + run->y * pitch + run->x;
      for (int k = 0; k < length; ++k) dst[k] = pixel;
    }
    return;
  }
  for (; run != end; ++run) {
    const int64_t row = y0 + run->y;
    if (row < box.top || row >= box.bottom) continue;
    const int64_t l = std::max<int64_t>(x0 + run->x, box.left);
    const int64_t r = std::min<int64_t>(x0 + run->x + run->length, box.right);
    uint16_t* dst = s->Row(static_cast<int>(row));
    for (int64_t c = l; c < r; ++c) dst[c] = pixel;
  }
}

// The opaque background of a string: its cells, turned with the baseline when the font is.
void FillCells(Surface* s, const Rect& box, int64_t x, int64_t y, int width, int height,
               double cosine, double sine, uint16_t pixel) {
  if (width <= 0 || height <= 0) return;
  if (sine == 0 && cosine == 1) {
    const int64_t l = std::max<int64_t>(x, box.left), r = std::min<int64_t>(x + width, box.right);
    const int64_t t = std::max<int64_t>(y, box.top), b = std::min<int64_t>(y + height, box.bottom);
    if (l >= r) return;
    for (int64_t row = t; row < b; ++row)
      std::fill(s->Row(static_cast<int>(row)) + l, s->Row(static_cast<int>(row)) + r, pixel);
    return;
  }
  // The cell is the parallelogram (x, y) + a * (cos, -sin) * width + b * (sin, cos) * height.
  const double reach = width + height;
  const int64_t l = std::max<int64_t>(box.left, x - static_cast<int64_t>(reach) - 1);
  const int64_t r = std::min<int64_t>(box.right, x + static_cast<int64_t>(reach) + 1);
  const int64_t t = std::max<int64_t>(box.top, y - static_cast<int64_t>(reach) - 1);
  const int64_t b = std::min<int64_t>(box.bottom, y + static_cast<int64_t>(reach) + 1);
  for (int64_t row = t; row < b; ++row) {
    uint16_t* dst = s->Row(static_cast<int>(row));
    const double qy = static_cast<double>(row - y) + 0.5;
    for (int64_t col = l; col < r; ++col) {
      const double qx = static_cast<double>(col - x) + 0.5;
      const double along = qx * cosine - qy * sine;
      const double down = qx * sine + qy * cosine;
      if (along >= 0 && along < width && down >= 0 && down < height) dst[col] = pixel;
    }
  }
}

}  // namespace

Char NextChar(const char* s, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(s[at]);
  if (lead == 0) return {0, 0};
  const unsigned char trail = static_cast<unsigned char>(s[at + 1]);
  if (vuPlatform::IsCp932LeadByte(lead) && trail != 0) return {(lead * 256u) | trail, 2};
  return {lead, 1};
}

uint32_t ToUnicode(unsigned code) {
  if (code < 0x80) return code;
  if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);  // half-width katakana
  code &= 0xFFFF;
  if (unicodeOf[code] == 0) unicodeOf[code] = vuPlatform::Cp932CharToUnicode(code) + 1;
  return unicodeOf[code] - 1;
}

Surface* TargetSurface(int target) {
  if (target == kTextOnBackBuffer) return state.backBuffer.get();
  if (target == kTextOnNothing) return nullptr;
  return ObjectSurface(target);
}

void TakeContext(int target) {
  state.textDC = TextContext{};
  state.textDC.target = target;
  state.textDC.held = CanGetDc(TargetSurface(target)) ? 1 : 0;
}

void ReleaseContext() { state.textDC.held = 0; }

void MakeFontFromDesc() {
  const LogFont& d = state.fontDesc;
  char face[sizeof d.lfFaceName + 1] = {};
  std::memcpy(face, d.lfFaceName, sizeof d.lfFaceName);
  // Kept between calls: assigning the same face name again reuses its storage, so making the
  // HUD's font every frame allocates nothing.
  static vuPlatform::FontRequest request;
  request.face = FaceUtf8(face);
  request.height = d.lfHeight;
  request.weight = d.lfWeight;
  request.italic = d.lfItalic != 0;
  request.underline = d.lfUnderline != 0;
  request.escapement = d.lfEscapement;
  request.japanese = d.lfCharSet == kShiftJisCharSet;
  state.fontHandle = OpenFont(request);
}

int FontCellHeight() {
  vuPlatform::FontMetrics m;
  return GetFontMetrics(state.fontHandle, &m) ? m.height : 0;
}

Extent MeasureChar(unsigned code) {
  if (code == kLineFeed) return {};
  vuPlatform::FontMetrics m;
  if (!GetFontMetrics(state.fontHandle, &m)) return {};
  const Glyph* g = GetGlyph(state.fontHandle, ToUnicode(code));
  return {g ? g->advance : 0, m.height};
}

int StringWidth(const char* s, size_t length) {
  int width = 0;
  for (size_t i = 0; i < length;) {
    const Char c = NextChar(s, i);
    if (c.bytes == 0) break;
    const Glyph* g = GetGlyph(state.fontHandle, ToUnicode(c.code));
    if (g != nullptr) width += g->advance;
    i += c.bytes;
  }
  return width;
}

void TextOut(int x, int y, const char* s, size_t length, const Rect* clip) {
  const TextContext& dc = state.textDC;
  if (!dc.held || s == nullptr) return;
  Surface* surface = TargetSurface(dc.target);
  vuPlatform::FontMetrics m;
  if (!CanGetDc(surface) || !GetFontMetrics(state.fontHandle, &m)) return;
  Rect box = {0, 0, surface->width, surface->height};
  if (clip != nullptr) box = Intersect(box, *clip);
  if (box.left >= box.right || box.top >= box.bottom) return;
  if (dc.backMode == kBkOpaque) {
    FillCells(surface, box, x, y, StringWidth(s, length), m.height, m.cosine, m.sine,
              ColorRefToPixel(surface->format, dc.backColor));
  }
  const uint16_t ink = ColorRefToPixel(surface->format, dc.textColor);
  int along = 0;
  for (size_t i = 0; i < length;) {
    const Char c = NextChar(s, i);
    if (c.bytes == 0) break;
    i += c.bytes;
    const Glyph* g = GetGlyph(state.fontHandle, ToUnicode(c.code));
    if (g == nullptr) return;
    int dx = along, dy = 0;
    if (m.sine != 0 || m.cosine != 1) BaselineOffset(state.fontHandle, along, &dx, &dy);
    DrawGlyph(surface, box, static_cast<int64_t>(x) + dx, static_cast<int64_t>(y) + dy, *g, ink);
    along += g->advance;
  }
}

}  // namespace vuDraw::text
