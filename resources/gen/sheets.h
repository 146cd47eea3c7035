// The seven picture sheets of the game and the window icon, each made by its own function from
// the pixel art, the fonts and code. Sizes and rectangles come from layout.h.
#pragma once
#include <string>

#include "image.h"

namespace art {

struct Sources {
  PixelArt sprites;     // art/sprites.txt
  PixelArt font;        // art/font.txt
  std::string gothic;   // IPA Gothic: menu words, manual, HUD labels
  std::string maru;     // a rounded Japanese face: the logo
  std::string mapPath;  // the stage map, for the contact sheet's play screen
};

Image MakeChara(const Sources& s);
Image MakeCharaMaterial(const Sources& s);
Image MakeMissile();
Image MakeBack();
Image MakeMaterial(const Sources& s);
Image MakeTitle(const Sources& s);
Image MakeManual(const Sources& s);

// The icon resource "MAIN": for each size, 32-bit little-endian width and height, then
// width x height 32-bit ARGB pixels (black is fully transparent), 32 x 32 first, then 16 x 16.
std::string MakeIcon(const Sources& s);

// Every sheet on one picture, enlarged where small, with the title and play screens laid out
// the way the game draws them, for looking at the art in one place.
Image MakeContactSheet(const Sources& s);

// A one-pixel frame around a box, for the contact sheet.
void Frame(Image& image, int x, int y, int w, int h, Rgb colour);

}  // namespace art
