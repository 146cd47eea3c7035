// Lettering for the picture sheets: text rendered from a font file with FreeType, or set in the
// game's own pixel font, as a coverage mask; then filled, outlined and shadowed into a picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace art {

// Coverage 0..255 per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> a;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0) {}
  uint8_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : a[y * width + x];
  }
  void Set(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) a[y * width + x] = v;
  }
};

struct TextStyle {
  int pixelSize = 16;
  int embolden = 0;    // 64ths of a pixel added to the strokes
  bool mono = false;   // hard-edged glyphs, no grey levels
  int tracking = 0;    // extra pixels between characters
  int lineHeight = 0;  // for several lines; 0 = pixel size + 2
};

// Renders UTF-8 text (lines split at '\n') with the font file at `fontPath`; the mask is just
// large enough for the ink, plus `margin` pixels on every side. Exits on a missing font.
Mask RenderText(const std::string& fontPath, const std::string& utf8, const TextStyle& style,
                int margin = 2);

// The pixel font of art/font.txt: capitals, digits and a few signs, proportional.
Mask PixelText(const PixelArt& font, const std::string& ascii, int scale, int spacing = 1);

// Colouring: the fill runs from `top` to `bottom` over the ink's height; an outline of
// `outlineWidth` pixels (0 for none) and a drop shadow offset by (shadowDx, shadowDy).
struct Paint {
  Rgb top{255, 255, 255};
  Rgb bottom{255, 255, 255};
  Rgb outline{0x1a, 0x1c, 0x2c};
  int outlineWidth = 1;
  Rgb shadow{};
  int shadowDx = 0;
  int shadowDy = 0;
  Rgb highlight{};  // a one-pixel lighter rim along the upper edges of the fill
  bool hasHighlight = false;
  Rgb lowlight{};  // a one-pixel darker rim along the lower edges of the fill
  bool hasLowlight = false;
};
Image Colour(const Mask& mask, const Paint& paint);

// Trims empty rows and columns around the ink.
Image TrimBlack(const Image& image);
// Places `label` centred (or left-aligned) inside a box of the sheet, keeping `margin` black
// pixels to the box's left and right and `vmargin` above and below, so that art never touches a
// neighbouring box; exits when it does not fit.
void PlaceIn(Image& sheet, const Image& label, int left, int top, int right, int bottom,
             bool centre, const std::string& what, int margin = 1, int vmargin = 1);
bool Fits(const Image& label, int width, int height);

}  // namespace art
