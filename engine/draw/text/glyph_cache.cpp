// The font and glyph cache over the rasteriser (platform/font.h). Handles are never reused, so
// a handle kept past its font's eviction finds nothing instead of another font.
#include "draw/text/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vuDraw {
namespace {

constexpr int kMaxFonts = 32;  // fonts kept open; the least recently used goes first

// The pointers inside glyph lead into the three vectors beside it, so they hold only while this
// object lives and its vectors stay unchanged after Render.
struct GlyphData {
  Glyph glyph;
  std::vector<uint8_t> bits;
  std::vector<GlyphRun> runs;
  std::vector<uint32_t> rowInk;
};

// Owns its raster font. Copying is deleted because a second destructor would destroy the same
// raster again.
struct Font {
  vuPlatform::FontRequest request;
  int handle = 0;
  uint64_t lastUse = 0;
  vuPlatform::RasterFont* raster = nullptr;
  vuPlatform::FontMetrics metrics;
  std::unique_ptr<GlyphData> ascii[128];
  std::unordered_map<uint32_t, std::unique_ptr<GlyphData>> others;

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() { vuPlatform::DestroyRasterFont(raster); }
};

// Fonts sit behind unique_ptr so that growth of the vector leaves their addresses alone; last
// borrows such an address and must be reset whenever its font is erased.
struct Cache {
  std::vector<std::unique_ptr<Font>> open;
  int nextHandle = 1;
  uint64_t clock = 0;
  Font* last = nullptr;  // the font asked for most recently
};
Cache cache;

bool SameRequest(const vuPlatform::FontRequest& a, const vuPlatform::FontRequest& b) {
  return a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.escapement == b.escapement && a.japanese == b.japanese &&
         a.face == b.face;
}

// Leaves lastUse untouched: only OpenFont counts as use when a font is chosen for eviction.
Font* Find(int handle) {
  if (cache.last != nullptr && cache.last->handle == handle) return cache.last;
  for (auto& f : cache.open) {
    if (f->handle != handle) continue;
    cache.last = f.get();
    return f.get();
  }
  return nullptr;
}

// Needs at least one open font, since erasing the end iterator is undefined. Glyph pointers handed
// out for the evicted font die with it.
void EvictOldest() {
  auto oldest =
      std::min_element(cache.open.begin(), cache.open.end(),
                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
  cache.open.erase(oldest);
  cache.last = nullptr;
}

// The ink of each row as runs, so text draws a few fills per row instead of a test per pixel.
void FindRuns(GlyphData* g) {
  const int w = g->glyph.width;
  for (int y = 0; y < g->glyph.height; ++y) {
    const uint8_t* row = g->bits.data() + static_cast<size_t>(y) * w;
    // A row 0 1 1 0 1 gives the runs (x 1, length 2) and (x 4, length 1).
    for (int x = 0; x < w;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w && row[end]) ++end;
      g->runs.push_back(
          {static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(end - x)});
      x = end;
    }
  }
}

// The ink of each row as a word, for glyphs no wider than one.
void FindRowInk(GlyphData* g) {
  const int w = g->glyph.width;
  // With no runs or too wide a glyph rowInk stays empty, which Render turns into a null pointer; a
  // wider row would shift bits past the word.
  if (g->runs.empty() || w > kInkRowBits) return;
  g->rowInk.assign(static_cast<size_t>(g->glyph.height), 0);
  // Bit 0 is the leftmost column: a run at x 1 of length 2 sets bits 1 and 2, the value 6.
  for (const GlyphRun& run : g->runs)
    for (int x = run.x; x < run.x + run.length; ++x) g->rowInk[run.y] |= uint32_t{1} << x;
}

std::unique_ptr<GlyphData> Render(Font& font, uint32_t codePoint) {
  auto g = std::make_unique<GlyphData>();
  vuPlatform::GlyphBitmap bitmap;
  vuPlatform::RasterizeGlyph(font.raster, codePoint, &bitmap);
  static_cast<vuPlatform::GlyphPlacement&>(g->glyph) = bitmap;
  g->bits = std::move(bitmap.bits);
  // FindRowInk reads the runs, so this comes first. The pointers below are taken last, because
  // push_back may move a vector's storage.
  FindRuns(g.get());
  FindRowInk(g.get());
  g->glyph.bits = g->bits.empty() ? nullptr : g->bits.data();
  g->glyph.rowInk = g->rowInk.empty() ? nullptr : g->rowInk.data();
  g->glyph.runs = g->runs.empty() ? nullptr : g->runs.data();
  g->glyph.runCount = static_cast<int>(g->runs.size());
  return g;
}

}  // namespace

int OpenFont(const vuPlatform::FontRequest& request) {
  ++cache.clock;
  if (!vuPlatform::FontsUsable(request)) return 0;
  if (cache.last != nullptr && SameRequest(cache.last->request, request)) {
    cache.last->lastUse = cache.clock;
    return cache.last->handle;
  }
  for (auto& f : cache.open) {
    if (!SameRequest(f->request, request)) continue;
    f->lastUse = cache.clock;
    cache.last = f.get();
    return f->handle;
  }
  vuPlatform::FontMetrics metrics;
  // Created before any eviction, so a failure here costs no open font.
  vuPlatform::RasterFont* raster = vuPlatform::CreateRasterFont(request, &metrics);
  if (raster == nullptr) return 0;
  if (static_cast<int>(cache.open.size()) >= kMaxFonts) EvictOldest();
  auto font = std::make_unique<Font>();
  font->request = request;
  // Numbering starts at 1, which leaves 0 free to mean failure.
  font->handle = cache.nextHandle++;
  font->lastUse = cache.clock;
  font->raster = raster;
  font->metrics = metrics;
  cache.open.push_back(std::move(font));
  cache.last = cache.open.back().get();
  return cache.last->handle;
}

int GetFontMetrics(int handle, vuPlatform::FontMetrics* out) {
  Font* font = Find(handle);
  if (font == nullptr) return 0;
  *out = font->metrics;
  return 1;
}

// The glyph is rendered on first request and then kept; the pointer holds until the font is
// evicted or the cache released.
const Glyph* GetGlyph(int handle, uint32_t codePoint) {
  Font* font = Find(handle);
  if (font == nullptr) return nullptr;
  std::unique_ptr<GlyphData>& slot =
      codePoint < 128 ? font->ascii[codePoint] : font->others[codePoint];
  if (!slot) slot = Render(*font, codePoint);
  return &slot->glyph;
}

// Turns a distance along the baseline into a pixel offset, y growing downwards: along 10 with
// cosine 0.6 and sine 0.8 gives (6, -8).
void BaselineOffset(int handle, int along, int* dx, int* dy) {
  Font* font = Find(handle);
  if (font == nullptr || font->request.escapement == 0) {
    *dx = along;
    *dy = 0;
    return;
  }
  *dx = static_cast<int>(std::lround(along * font->metrics.cosine));
  *dy = -static_cast<int>(std::lround(along * font->metrics.sine));
}

// Clearing the list runs each font's destructor before ReleaseFonts. nextHandle carries on, so
// handles from before still find nothing.
void ReleaseFontCache() {
  cache.open.clear();
  cache.last = nullptr;
  vuPlatform::ReleaseFonts();
}

}  // namespace vuDraw
