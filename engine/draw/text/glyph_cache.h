// The fonts text draws with and their glyphs: each font request is opened once through the
// rasteriser and kept (the least recently used of 32 goes first), each glyph is rasterised
// once and kept with its ink as horizontal runs (and, for narrow glyphs, one ink word per row),
// so drawing a character costs a lookup.
#pragma once
#include <cstdint>

#include "platform/font.h"

namespace vuDraw {

// A horizontal run of ink in a glyph's bitmap: row y, columns x .. x + length - 1.
struct GlyphRun {
  int16_t y = 0;
  int16_t x = 0;
  int16_t length = 0;
};

// One character: its placement and a coverage bitmap, one byte per pixel (1 = ink, 0 = none).
// The same ink is also given as runs, rows top to bottom, for drawing a few fills per row.
struct Glyph : vuPlatform::GlyphPlacement {
  const uint8_t* bits = nullptr;  // width * height bytes, rows top to bottom
  const GlyphRun* runs = nullptr;
  int runCount = 0;
  // For a glyph at most kInkRowBits wide, the ink of each row as one word (bit x = column x),
  // so a row can be drawn with one masked store; nullptr for a wider glyph or one without ink.
  const uint32_t* rowInk = nullptr;
};
inline constexpr int kInkRowBits = 32;

// A handle (> 0) to a font of that request, or 0 when no usable face exists (one line on
// standard error says so, once). Opening the same request again is cheap.
int OpenFont(const vuPlatform::FontRequest& request);
// 0 for a handle that is not (or no longer) open.
int GetFontMetrics(int font, vuPlatform::FontMetrics* out);
// The glyph of a Unicode code point; nullptr for an unknown handle. The pointer stays valid
// until the font is evicted (after many other requests) or the fonts are released.
const Glyph* GetGlyph(int font, uint32_t codePoint);
// Screen offset of a character cell that starts `along` pixels down the font's baseline.
void BaselineOffset(int font, int along, int* dx, int* dy);
// Drops every font and glyph, then the rasteriser's faces; the next request starts afresh.
void ReleaseFontCache();

}  // namespace vuDraw
