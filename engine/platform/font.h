// The font rasteriser: FreeType glyphs of faces found through fontconfig, drawn one bit per
// pixel the way the engine's text calls expect (a cell of ascent + descent, synthetic bold and
// italic, underline, rotated baselines). The drawing layer caches fonts and glyphs
// (draw/glyph_cache.h), so drawing costs lookups.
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

// Where a character's bitmap lies, relative to the top-left corner of its cell (after any
// rotation), and how far the pen moves.
struct GlyphPlacement {
  int advance = 0;  // width of the character's cell along the baseline
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// One character rasterised: a coverage bitmap, one byte per pixel (1 = ink, 0 = none). A
// character without ink has an empty bitmap.
struct GlyphBitmap : GlyphPlacement {
  std::vector<uint8_t> bits;  // width * height bytes, rows top to bottom
};

// A face at one size with the request's bold, italic, underline and baseline angle.
struct RasterFont;

// False, with one line on standard error (once per face name), when this machine has no usable
// font at all.
bool FontsUsable(const FontRequest& request);
// A font for the request, or nullptr when no usable face exists (one line on standard error
// says so, once). Faces are shared between fonts; the font itself is the caller's to destroy.
RasterFont* CreateRasterFont(const FontRequest& request, FontMetrics* metrics);
void DestroyRasterFont(RasterFont* font);
// Rasterises one Unicode code point; control characters have no cell.
void RasterizeGlyph(RasterFont* font, uint32_t codePoint, GlyphBitmap* out);

// Every family fontconfig knows (outline faces), sorted by name, each once.
struct FaceEntry {
  std::string name;       // UTF-8
  bool japanese = false;  // the face covers Japanese
};
const std::vector<FaceEntry>& ListFontFaces();

// Starts finding and opening the standard faces on a thread of their own, so that the first
// font call finds them ready (it waits for the thread if need be). Call it early in start-up.
void PrepareFonts();

// Frees every face and the FreeType library (and whatever was prepared); the next request
// starts afresh. Every RasterFont must have been destroyed first.
void ReleaseFonts();

// Test hook: behave as a machine on which fontconfig finds no usable face.
void SetFontsUnavailable(bool unavailable);

}  // namespace vuPlatform
