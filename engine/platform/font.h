// The font rasteriser: FreeType glyphs of faces found through fontconfig, drawn one bit per
// pixel the way the engine's text calls expect (a cell of ascent + descent, synthetic bold and
// italic, underline, rotated baselines). Glyphs are cached per font, so drawing costs lookups.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vuPlatform {

struct FontRequest {
  std::string face;  // UTF-8 family name; empty lets fontconfig choose
  int height = 0;    // > 0 cell height (ascent + descent), < 0 character height, 0 default
  int weight = 0;    // 0 default, else 1..1000; 600 and above draws bold
  bool italic = false;
  bool underline = false;
  int escapement = 0;    // angle of the baseline in tenths of a degree, counter-clockwise
  bool japanese = true;  // ask for Japanese forms (kanji shapes, a face that has kana)
};

struct FontMetrics {
  int height = 0;  // cell height: ascent + descent
  int ascent = 0;
  int descent = 0;
  // Direction of the baseline on the screen (y grows downwards): the pen moves (cos, -sin).
  double cosine = 1.0;
  double sine = 0.0;
};

// A horizontal run of ink in a glyph's bitmap: row y, columns x .. x + length - 1.
struct GlyphRun {
  int16_t y = 0;
  int16_t x = 0;
  int16_t length = 0;
};

// One character: its advance and a coverage bitmap, one byte per pixel (1 = ink, 0 = none),
// placed relative to the top-left corner of the character's cell (after any rotation). The
// same ink is also given as runs, rows top to bottom, for drawing a few fills per row.
struct Glyph {
  int advance = 0;  // width of the character's cell along the baseline
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const uint8_t* bits = nullptr;  // width * height bytes, rows top to bottom
  const GlyphRun* runs = nullptr;
  int runCount = 0;
};

// A handle (> 0) to a font of that request, or 0 when no usable face exists (one line on
// standard error says so, once). Fonts stay cached: opening the same request again is cheap.
int OpenFont(const FontRequest& request);
// 0 for a handle that is not (or no longer) open.
int GetFontMetrics(int font, FontMetrics* out);
// The glyph of a Unicode code point; nullptr for an unknown handle. The pointer stays valid
// until the font is evicted (after many other requests) or the fonts are released.
const Glyph* GetGlyph(int font, uint32_t codePoint);
// Screen offset of a character cell that starts `along` pixels down the font's baseline.
void BaselineOffset(int font, int along, int* dx, int* dy);

// Every family fontconfig knows (outline faces), sorted by name, each once.
struct FaceEntry {
  std::string name;       // UTF-8
  bool japanese = false;  // the face covers Japanese
};
const std::vector<FaceEntry>& ListFontFaces();

// Frees every face, glyph and the FreeType library; the next request starts afresh.
void ReleaseFonts();

// Test hook: behave as a machine on which fontconfig finds no usable face.
void SetFontsUnavailable(bool unavailable);

}  // namespace vuPlatform
