// FreeType rendering, the pixel font and the colouring of lettering.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Takes the sequence length from the lead byte, keeps its payload bits and appends six bits from
// each following byte. 難 is E9 9B A3: cp starts at 9, becomes 603, then 38627, which is U+96E3. A
// sequence cut short by the end of the string still yields one value, built from the bytes
// present.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

struct Ink {
  int x, y;
  uint8_t v;
};

}  // namespace

Mask RenderText(const std::string& fontPath, const std::string& utf8, const TextStyle& style,
                int margin) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) Fail("cannot start FreeType");
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) Fail("cannot open font " + fontPath);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize));
  const int lineHeight = style.lineHeight > 0 ? style.lineHeight : style.pixelSize + 2;
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

  // The extent of the ink is known only after the last glyph, and bearings can put pixels left of
  // the pen, so pixels are gathered with signed coordinates first and the mask is sized
  // afterwards.
  std::vector<Ink> ink;
  int penX = 0, line = 0;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\n') {
      penX = 0;
      ++line;
      continue;
    }
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) Fail("font " + fontPath + " has no glyph for U+" + std::to_string(cp));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) Fail("glyph load");
    // The outline has to be thickened before rendering, since afterwards the slot holds a bitmap.
    if (style.embolden > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&face->glyph->outline, style.embolden);
    if (FT_Render_Glyph(face->glyph, style.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL))
      Fail("glyph render");
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int ox = penX + face->glyph->bitmap_left;
    // Rows grow downwards here while bitmap_top counts upwards from the baseline, hence the
    // subtraction.
    const int oy = line * lineHeight + ascender - face->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r) {
      for (unsigned c = 0; c < bm.width; ++c) {
        uint8_t v = 0;
        // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: column 10 is in
        // byte 1, shifted right by 5.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1 ? 255 : 0;
        else
          v = bm.buffer[r * bm.pitch + c];
        if (v) ink.push_back({ox + static_cast<int>(c), oy + static_cast<int>(r), v});
      }
    }
    // Advances are in 64ths of a pixel and are rounded to the nearest whole one: 680 gives 11.
    // Embolden adds whole pixels only, so a value of 40 thickens the strokes without widening the
    // step.
    penX +=
        static_cast<int>((face->glyph->advance.x + 32) >> 6) + style.embolden / 64 + style.tracking;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (ink.empty()) return Mask(1, 1);

  int minX = ink[0].x, maxX = ink[0].x, minY = ink[0].y, maxY = ink[0].y;
  for (const Ink& p : ink) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  Mask m(maxX - minX + 1 + 2 * margin, maxY - minY + 1 + 2 * margin);
  for (const Ink& p : ink) {
    const int x = p.x - minX + margin, y = p.y - minY + margin;
    // Neighbouring glyphs can overlap; the stronger coverage wins, so a faint edge does not weaken
    // a solid stroke.
    m.Set(x, y, std::max(m.At(x, y), p.v));
  }
  return m;
}

Mask PixelText(const PixelArt& font, const std::string& ascii, int scale, int spacing) {
  // Each glyph keeps only its inked columns, so narrow letters take less room.
  struct Placed {
    const Image* glyph;
    int from, to, x;
  };
  std::vector<Placed> placed;
  int penX = 0, height = 0;
  for (char ch : ascii) {
    if (ch == ' ') {
      penX += 3 + spacing;
      continue;
    }
    const Image& g = font.Get(std::string("glyph_") + ch);
    height = std::max(height, g.height());
    int from = g.width(), to = -1;
    for (int x = 0; x < g.width(); ++x)
      for (int y = 0; y < g.height(); ++y)
        if (!g.At(x, y).IsBlack()) from = std::min(from, x), to = std::max(to, x);
    // A glyph with no ink is given one empty column, so it still moves the pen.
    if (to < 0) from = 0, to = 0;
    placed.push_back({&g, from, to, penX});
    penX += to - from + 1 + spacing;
  }
  // The gap after the last glyph is dropped; the lower bound of 1 covers an empty string.
  const int width = std::max(1, penX - spacing);
  Mask m(width * scale, height * scale);
  for (const Placed& p : placed)
    for (int y = 0; y < p.glyph->height(); ++y)
      for (int x = p.from; x <= p.to; ++x)
        if (!p.glyph->At(x, y).IsBlack())
          for (int j = 0; j < scale; ++j)
            for (int i = 0; i < scale; ++i)
              m.Set((p.x + x - p.from) * scale + i, y * scale + j, 255);
  return m;
}

Image Colour(const Mask& mask, const Paint& paint) {
  // Equal padding on all sides leaves room for outline and shadow in any direction: an outline of
  // 1 and a shadow of (2, -1) give 3. Mask::At returns 0 outside the mask, so ink() works in the
  // padding too.
  const int pad = paint.outlineWidth + std::max(std::abs(paint.shadowDx), std::abs(paint.shadowDy));
  const int w = mask.width + 2 * pad, h = mask.height + 2 * pad;
  auto ink = [&](int x, int y) { return mask.At(x - pad, y - pad); };
  // The outline is hard-edged: any pixel within reach of solid ink, so the silhouette stays
  // crisp against the colour key.
  auto solid = [&](int x, int y) { return ink(x, y) >= 96; };
  auto outlined = [&](int x, int y) {
    if (paint.outlineWidth <= 0) return false;
    const int r = paint.outlineWidth;
    // The r / 2 slack rounds the brush. Width 1 reaches the four direct neighbours but not the
    // diagonals; width 2 has a limit of 5, so (1, 2) counts and (2, 2) does not. Offset (0, 0) is
    // included, so solid pixels count as outlined.
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r + r / 2 && solid(x + i, y + j)) return true;
    return false;
  };
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
  Image out(w, h);
  // The shadow is the whole silhouette, outline included, moved by the offset. It is laid down
  // first so the lettering paints over it.
  if (paint.shadowDx || paint.shadowDy) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = x - paint.shadowDx, sy = y - paint.shadowDy;
        if (solid(sx, sy) || outlined(sx, sy)) out.Set(x, y, paint.shadow);
      }
  }
  for (int y = 0; y < h; ++y) {
    // The gradient spans the inked rows without the padding. Ink one row high, or none at all,
    // uses 0, which avoids dividing by zero.
    const double t = bottom > top ? double(y - top) / (bottom - top) : 0.0;
    const Rgb fill = Mix(paint.top, paint.bottom, t);
    for (int x = 0; x < w; ++x) {
      const int a = ink(x, y);
      const bool rim = outlined(x, y);
      if (a == 0 && !rim) continue;
      Rgb c = fill;
      if (paint.hasHighlight && a >= 96 && ink(x, y - 1) < 96) c = paint.highlight;
      // Checked after the highlight, so a stroke one pixel high takes the lowlight when both are
      // on.
      if (paint.hasLowlight && a >= 96 && ink(x, y + 1) < 96) c = paint.lowlight;
      // With an outline, coverage sets the mix: 0 gives pure outline colour, 255 the full fill,
      // and grey edge pixels lie between. Without one, pixels from 96 up take the fill undimmed.
      if (rim || paint.outlineWidth > 0)
        c = Mix(paint.outline, c, a / 255.0);
      else if (a < 96)
        continue;  // no outline to blend into: keep the hard edge
      out.Set(x, y, c);
    }
  }
  out.SnapNearBlack();
  return out;
}

Image TrimBlack(const Image& image) {
  int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!image.At(x, y).IsBlack())
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
  if (maxX < 0) return Image(1, 1);
  return image.Crop(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

bool Fits(const Image& label, int width, int height) {
  const Image ink = TrimBlack(label);
  return ink.width() <= width && ink.height() <= height;
}

void PlaceIn(Image& sheet, const Image& label, int left, int top, int right, int bottom,
             bool centre, const std::string& what, int margin, int vmargin) {
  const Image ink = TrimBlack(label);
  left += margin, right -= margin, top += vmargin, bottom -= vmargin;
  // right and bottom are exclusive. A box from 0 to 40 with margin 1 leaves 38 columns; centred
  // ink of 33 starts at 1 + 5 / 2 = 3, with the odd pixel on the right. Rows are centred whatever
  // `centre` says.
  const int w = right - left, h = bottom - top;
  if (ink.width() > w || ink.height() > h)
    Fail(what + ": lettering of " + std::to_string(ink.width()) + "x" +
         std::to_string(ink.height()) + " does not fit " + std::to_string(w) + "x" +
         std::to_string(h));
  const int x = centre ? left + (w - ink.width()) / 2 : left;
  const int y = top + (h - ink.height()) / 2;
  sheet.Paste(ink, x, y);
}

}  // namespace art
