// FreeType fonts. A font is a face file (shared between sizes) with its own FreeType size; a
// glyph is rasterised one bit per pixel, with the font's bold, italic, underline and baseline
// angle already applied. The caller keeps what it rasterised (draw/glyph_cache.cpp).
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/font_faces.h"
#include "platform/font_prepare.h"

namespace vuPlatform {
namespace {

constexpr int kDefaultHeight = 16;  // a height of 0 asks for the default size
constexpr int kMaxHeight = 1024;    // larger requests are drawn at this size
// Rasterise gives up on a box with more pixels than this, 4194304, so 2048 by 2048 still passes.
constexpr int64_t kMaxGlyphPixels = 1 << 22;
constexpr FT_Fixed kItalicShear = 0x0366A;  // about 12 degrees, as FreeType's own oblique

// The face is shared by every font of that file and index, and stays open until ReleaseFonts.
struct OpenFace {
  std::string file;
  int index = 0;
  FT_Face face = nullptr;
};

}  // namespace

// The font owns its size but borrows the face from the shared list. FT_Done_Face also frees a
// face's sizes, so a font has to be destroyed before ReleaseFonts runs.
struct RasterFont {
  FontRequest request;
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  FontMetrics metrics;
  bool syntheticBold = false;
  bool syntheticItalic = false;
  int underlineTop = 0;  // rows below the baseline
  int underlineThickness = 0;
  FT_Matrix rotation = {0x10000, 0, 0, 0x10000};
  FT_Vector cellOrigin = {0, 0};  // top-left of the cell from the baseline origin, 26.6, y up
  int boldDx = 1;                 // screen offset of the synthetic bold's second stroke
  int boldDy = 0;
};

namespace {

using Font = RasterFont;

struct Fonts {
  FT_Library library = nullptr;
  std::vector<OpenFace> faces;
};
Fonts fonts;

// Looks the face up by file and index before opening it. A failure is not remembered, so the next
// request tries the file again.
FT_Face FaceFor(const fontfaces::ResolvedFace& resolved) {
  for (const OpenFace& f : fonts.faces)
    if (f.file == resolved.file && f.index == resolved.index) return f.face;
  FT_Face face = nullptr;
  if (FT_New_Face(fonts.library, resolved.file.c_str(), resolved.index, &face) != 0) return nullptr;
  // SetMetrics divides by units_per_EM and the rasteriser needs outlines, so a face without either
  // is refused here.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  fonts.faces.push_back({resolved.file, resolved.index, face});
  return face;
}

// Sizes the font so that its cell (ascender + descender of the face) is the requested height,
// the meaning the engine's callers give a positive height.
void SetMetrics(Font* font) {
  FT_Face face = font->face;
  double asc = face->ascender;
  // FreeType gives the descender as a negative number below the baseline; the sign is flipped so
  // both parts add up to the cell.
  double desc = -static_cast<double>(face->descender);
  if (asc + desc <= 0) {
    asc = face->units_per_EM * 0.88;
    desc = face->units_per_EM * 0.12;
  }
  int requested = font->request.height;
  double em = 0;
  int cell = 0;
  // A negative height asks for the em size and a positive one for the cell. With ascender 1000,
  // descender -200 and 1000 units per em, -20 gives em 20 and cell 24, and 24 gives the same pair
  // from the other side.
  if (requested < 0) {
    em = std::min(-static_cast<double>(requested), static_cast<double>(kMaxHeight));
    cell = std::max(1, static_cast<int>(std::lround(em * (asc + desc) / face->units_per_EM)));
  } else {
    cell = requested == 0 ? kDefaultHeight : std::min(requested, kMaxHeight);
    em = cell * face->units_per_EM / (asc + desc);
  }
  // Acts on the face's active size, which MakeFont has just set to this font's own. At 72 dpi a
  // point is a pixel, so em * 64 is the pixel size in 26.6; the floor of 64 is one pixel.
  FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(64, std::lround(em * 64)), 72, 72);
  int ascent = static_cast<int>(std::lround(cell * asc / (asc + desc)));
  font->metrics.height = cell;
  font->metrics.ascent = ascent;
  // Taken as the remainder, not rounded by itself, so ascent and descent add up to the cell
  // exactly.
  font->metrics.descent = cell - ascent;

  double scale = em / face->units_per_EM;
  int thickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  // underline_position is the middle of the stroke, negative below the baseline. Position -100 at
  // scale 0.02 with thickness 1 gives 2 - 0.5, rounded to row 2.
  int top = static_cast<int>(std::lround(-face->underline_position * scale - thickness / 2.0));
  font->underlineThickness = thickness;
  // Keeps the line inside the descent: with descent 4 and thickness 1 the top is at most 3. A line
  // thicker than the descent starts at the baseline.
  font->underlineTop = std::clamp(top, 0, std::max(0, font->metrics.descent - thickness));
}

// Escapement is in tenths of a degree, counter-clockwise: 900 gives cosine 0 and sine 1. Reads
// metrics.ascent, so SetMetrics has to run first.
void SetAngle(Font* font) {
  double radians = font->request.escapement / 10.0 * M_PI / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  // cos of a right angle comes out as a tiny non-zero value; snapping it keeps the published
  // cosine and sine exact.
  if (std::fabs(c) < 1e-9) c = 0;
  if (std::fabs(s) < 1e-9) s = 0;
  font->metrics.cosine = c;
  font->metrics.sine = s;
  font->rotation = {
      static_cast<FT_Fixed>(std::lround(c * 65536)), static_cast<FT_Fixed>(std::lround(-s * 65536)),
      static_cast<FT_Fixed>(std::lround(s * 65536)), static_cast<FT_Fixed>(std::lround(c * 65536))};
  double ascent64 = font->metrics.ascent * 64.0;
  // This is the point (0, ascent) after rotation. At 900 with ascent 20 it is (-1280, 0), 20
  // pixels left of the baseline origin.
  font->cellOrigin = {static_cast<FT_Pos>(std::lround(-s * ascent64)),
                      static_cast<FT_Pos>(std::lround(c * ascent64))};
  font->boldDx = static_cast<int>(std::lround(c));
  // Screen rows grow downwards, hence the minus: at 900 the second stroke lies one row up instead
  // of one column right.
  font->boldDy = static_cast<int>(std::lround(-s));
}

Font* MakeFont(const FontRequest& request) {
  // Comes before the library check, so a library started in advance is used instead of a second
  // one.
  TakeOverPreparedFonts();
  if (fonts.library == nullptr && FT_Init_FreeType(&fonts.library) != 0) {
    fonts.library = nullptr;
    fontfaces::ReportNoFont(request.face, "FreeType did not start");
    return nullptr;
  }
  bool bold = request.weight >= 600;
  fontfaces::ResolvedFace resolved;
  if (!fontfaces::Resolve(request.face, bold, request.italic, request.japanese, &resolved)) {
    fontfaces::ReportNoFont(request.face, "fontconfig found no outline face");
    return nullptr;
  }
  FT_Face face = FaceFor(resolved);
  if (face == nullptr) {
    fontfaces::ReportNoFont(request.face, "FreeType cannot read the face's file");
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  // A size per font lets several heights share one face. No later step can fail, so no error path
  // has to free it.
  if (FT_New_Size(face, &font->size) != 0) return nullptr;
  FT_Activate_Size(font->size);
  font->request = request;
  font->face = face;
  // fontconfig may offer a regular face for a bold request; the file's own style decides.
  font->syntheticBold = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  font->syntheticItalic = request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  SetMetrics(font.get());
  SetAngle(font.get());
  return font.release();
}

// ---- rasterising one glyph ----------------------------------------------------------------

// The underline of one character cell as a rectangle outline, text space (y up, 26.6).
bool MakeUnderline(const Font& font, int advance, FT_Outline* out) {
  if (FT_Outline_New(fonts.library, 4, 1, out) != 0) return false;
  FT_Pos x1 = static_cast<FT_Pos>(advance) * 64;
  FT_Pos y0 = -static_cast<FT_Pos>(font.underlineTop) * 64;
  FT_Pos y1 = y0 - static_cast<FT_Pos>(font.underlineThickness) * 64;
  const FT_Vector points[4] = {{0, y0}, {x1, y0}, {x1, y1}, {0, y1}};
  for (int i = 0; i < 4; ++i) {
    out->points[i] = points[i];
    out->tags[i] = FT_CURVE_TAG_ON;
  }
  out->contours[0] = 3;
  return true;
}

// Rotation turns about the baseline origin, so it has to precede the shift; cellOrigin is already
// rotated.
void PlaceOutline(const Font& font, FT_Outline* outline) {
  if (font.request.escapement != 0) FT_Outline_Transform(outline, &font.rotation);
  FT_Outline_Translate(outline, -font.cellOrigin.x, -font.cellOrigin.y);
}

void Union(FT_BBox* box, const FT_Outline& outline, bool* any) {
  // An empty outline, such as a space, has a zero box that would stretch the union to the origin.
  if (outline.n_points == 0) return;
  FT_BBox b;
  FT_Outline_Get_CBox(&outline, &b);
  if (!*any) {
    *box = b;
    *any = true;
    return;
  }
  box->xMin = std::min(box->xMin, b.xMin);
  box->yMin = std::min(box->yMin, b.yMin);
  box->xMax = std::max(box->xMax, b.xMax);
  box->yMax = std::max(box->yMax, b.yMax);
}

// Rasterises the placed outlines (cell top-left at the origin) into g's byte bitmap, adding the
// second stroke of a synthetic bold.
void Rasterise(const Font& font, FT_Outline* outlines[], int count, GlyphBitmap* g) {
  FT_BBox box = {0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < count; ++i) Union(&box, *outlines[i], &any);
  if (!any) return;
  // Rounds outwards to whole pixels, for negative values too: -70 becomes -128 and 130 becomes
  // 192, a width of 5 pixels.
  FT_Pos xMin = box.xMin & ~63, yMin = box.yMin & ~63;
  FT_Pos xMax = (box.xMax + 63) & ~63, yMax = (box.yMax + 63) & ~63;
  int w = static_cast<int>((xMax - xMin) >> 6), h = static_cast<int>((yMax - yMin) >> 6);
  if (w <= 0 || h <= 0 || w >= INT16_MAX || h >= INT16_MAX ||
      static_cast<int64_t>(w) * h > kMaxGlyphPixels)
    return;

  std::vector<unsigned char> mono(static_cast<size_t>((w + 7) / 8) * h, 0);
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  bitmap.rows = static_cast<unsigned>(h);
  bitmap.width = static_cast<unsigned>(w);
  // A positive pitch tells FreeType that the first row in memory is the top one.
  bitmap.pitch = (w + 7) / 8;
  bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
  bitmap.num_grays = 2;
  bitmap.buffer = mono.data();
  for (int i = 0; i < count; ++i) {
    FT_Outline_Translate(outlines[i], -xMin, -yMin);
    FT_Outline_Get_Bitmap(fonts.library, outlines[i], &bitmap);  // ORs into the bitmap
  }

  int bdx = font.syntheticBold ? font.boldDx : 0, bdy = font.syntheticBold ? font.boldDy : 0;
  // When the second stroke goes left or up, the first is shifted to make room. With bdx -1, ox is
  // 1: the first stroke lands at x + 1 and the second at x.
  int ox = bdx < 0 ? -bdx : 0, oy = bdy < 0 ? -bdy : 0;
  int W = w + std::abs(bdx), H = h + std::abs(bdy);
  g->bits.assign(static_cast<size_t>(W) * H, 0);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = mono.data() + static_cast<size_t>(y) * bitmap.pitch;
    for (int x = 0; x < w; ++x) {
      // Mono rows hold the leftmost pixel in the high bit: x = 10 is byte 1, mask 0x20.
      if (!(row[x >> 3] & (0x80 >> (x & 7)))) continue;
      g->bits[static_cast<size_t>(y + oy) * W + x + ox] = 1;
      if (font.syntheticBold) g->bits[static_cast<size_t>(y + oy + bdy) * W + x + ox + bdx] = 1;
    }
  }
  g->left = static_cast<int>(xMin >> 6) - ox;
  // Turns y up into rows down from the cell's top: yMax -128 gives top 2.
  g->top = -static_cast<int>(yMax >> 6) - oy;
  g->width = W;
  g->height = H;
}

}  // namespace

void RasterizeGlyph(RasterFont* raster, uint32_t codePoint, GlyphBitmap* g) {
  *g = GlyphBitmap{};
  if (raster == nullptr || codePoint < 0x20) return;  // control characters have no cell
  Font& font = *raster;
  // Fonts of one face share its active size, so another font may have changed it since the last
  // call.
  FT_Activate_Size(font.size);
  FT_Face face = font.face;
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
  // Index 0 is the face's missing-glyph shape, also the fallback when the character's own glyph
  // fails to load.
  if (FT_Load_Glyph(face, index, flags) != 0 && (index == 0 || FT_Load_Glyph(face, 0, flags) != 0))
    return;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  int advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  FT_Outline* outline = &face->glyph->outline;
  // The shear comes before the rotation, so the slant follows the text line; the underline is
  // built apart and stays unslanted.
  if (font.syntheticItalic) {
    FT_Matrix shear = {0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  FT_Outline underline{};
  bool underlined = font.request.underline && MakeUnderline(font, advance, &underline);
  PlaceOutline(font, outline);
  if (underlined) PlaceOutline(font, &underline);
  FT_Outline* outlines[2] = {outline, &underline};
  Rasterise(font, outlines, underlined ? 2 : 1, g);
  if (underlined) FT_Outline_Done(fonts.library, &underline);
  // Set even when Rasterise drew nothing, so a space still moves the pen. It is measured along the
  // unrotated text line.
  g->advance = advance + (font.syntheticBold ? 1 : 0);
}

bool FontsUsable(const FontRequest& request) {
  if (!fontfaces::Unavailable()) return true;
  fontfaces::ReportNoFont(request.face, "no font is available");
  return false;
}

RasterFont* CreateRasterFont(const FontRequest& request, FontMetrics* metrics) {
  if (!FontsUsable(request)) return nullptr;
  RasterFont* font = MakeFont(request);
  if (font != nullptr && metrics != nullptr) *metrics = font->metrics;
  return font;
}

// The face stays open in the shared list for other fonts.
void DestroyRasterFont(RasterFont* font) {
  if (font == nullptr) return;
  FT_Done_Size(font->size);
  delete font;
}

void PrepareFonts() {
  if (fonts.library == nullptr) StartPreparingFonts();
}

void TakeOverPreparedFonts() {
  PreparedFonts prepared;
  if (!TakePreparedFonts(&prepared)) return;
  // The resolved faces are adopted before the library check, so they are kept even when the
  // prepared library is discarded.
  fontfaces::Adopt(prepared.listed, std::move(prepared.faces), prepared.choices);
  if (fonts.library != nullptr) {  // started meanwhile without it: the engine's own stays
    DiscardPreparedFonts(&prepared);
    return;
  }
  fonts.library = prepared.library;
  // A face belongs to the library that opened it, so these are taken only together with that
  // library.
  for (const PreparedFace& f : prepared.opened) fonts.faces.push_back({f.file, f.index, f.face});
}

void ReleaseFonts() {
  // Prepared work not yet taken over is collected first, so the lines below free it too. Faces go
  // before their library, and clearing the pointer lets MakeFont start afresh.
  TakeOverPreparedFonts();
  for (OpenFace& f : fonts.faces) FT_Done_Face(f.face);
  fonts.faces.clear();
  if (fonts.library != nullptr) FT_Done_FreeType(fonts.library);
  fonts.library = nullptr;
  fontfaces::ForgetResolved();
}

}  // namespace vuPlatform
