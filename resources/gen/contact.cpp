// The contact sheet: every picture on one page, small ones enlarged, and the title and play
// screens composed the way the game draws them, so the art can be judged where it is used.
#include <fstream>

#include "../layout.h"
#include "lettering.h"
#include "sheets.h"

namespace art {
namespace {

// Builds one large page from freshly generated sheets: MakeContactSheet makes each sheet once,
// passes them to the screen composers, and places the results and the enlarged sheets at fixed
// positions with a thin frame. The composers start from Screen, which cuts the sky window out of
// the backdrop, and then layer sprites, labels and the Hud on top through colour-keyed draws.
// Later draws cover earlier ones, so the order of calls decides what stays visible.
const Rgb kPaper = Hex(0x303040);
const Rgb kRule = Hex(0x8080a0);

// A colour-keyed copy of a rectangle of a sheet, as the game's draw call makes it.
void Draw(Image& screen, const Image& sheet, const layout::Box& box, int x, int y) {
  screen.Paste(sheet.Crop(box.left, box.top, box.Width(), box.Height()), x, y);
}

Image Screen(const Image& back) {
  Image screen(640, 480);
  const layout::Box& w = layout::kSkyWindowRest;
  Draw(screen, back, w, 0, 0);
  return screen;
}

void Hud(Image& screen, const Sources& s, const Image& material, const Image& ship, int lives) {
  TextStyle style;
  style.pixelSize = 16;
  style.embolden = 48;
  Paint light, dark;
  light.top = light.bottom = Hex(0xb2d7ff);
  light.outlineWidth = dark.outlineWidth = 0;
  dark.top = dark.bottom = Hex(0x1a1c2c);
  struct Item {
    const char* text;
    layout::Point at;
  } items[] = {{"  1230", layout::kHudScoreText},
               {"  5000", layout::kHudHighText},
               {" 1-1", layout::kHudStageText}};
  for (const Item& item : items) {
    // One mask is coloured twice: the dark copy goes down first, then the light one a pixel up and
    // to the left, which leaves a shadow at the lower right. Swapping the two pastes would put the
    // shadow over the text.
    const Mask m = RenderText(s.gothic, item.text, style, 0);
    screen.Paste(Colour(m, dark), item.at.x + 24, item.at.y + 3);
    screen.Paste(Colour(m, light), item.at.x + 23, item.at.y + 2);
  }
  for (auto label : {layout::kHighScore, layout::kStage, layout::kScore})
    Draw(screen, material, layout::kMaterialRegions[label].box,
         layout::kMaterialRegions[label].at.x, layout::kMaterialRegions[label].at.y);
  for (int i = 0; i < lives; ++i) Draw(screen, ship, layout::kShipIcon.box, 570 + 20 * i, 5);
}

void DrawLabel(Image& screen, const Image& material, layout::MaterialLabel label) {
  const layout::Region& r = layout::kMaterialRegions[label];
  Draw(screen, material, r.box, r.at.x, r.at.y);
}

Image TitleScreen(const Sources& s, const Image& back, const Image& chara, const Image& material,
                  const Image& ship, const Image& title) {
  Image screen = Screen(back);
  for (auto label : {layout::kMenuStart, layout::kMenuDifficulty, layout::kMenuNormal,
                     layout::kMenuHowTo, layout::kMenuQuit})
    DrawLabel(screen, material, label);
  Draw(screen, chara, layout::PlayerFrame(0), layout::kCursorAt.x, layout::kCursorAt.y);
  DrawLabel(screen, material, layout::kCredits);
  Draw(screen, title, layout::kLogo.box, layout::kLogo.at.x, layout::kLogo.at.y);
  Hud(screen, s, material, ship, 2);
  return screen;
}

Image PlayScreen(const Sources& s, const std::string& mapPath, const Image& back,
                 const Image& chara, const Image& material, const Image& missile,
                 const Image& ship) {
  Image screen = Screen(back);
  std::ifstream map(mapPath);
  std::string line;
  // Skips ahead to the line that starts with STAGE01. If the file can't be opened or has no such
  // line, the stream is left failed, the row loop below never runs, and the screen simply has no
  // enemies.
  while (std::getline(map, line) && line.rfind("STAGE01", 0) != 0) {
  }
  for (int row = 0; row < 5 && std::getline(map, line); ++row)
    for (int col = 0; col < 13 && col < static_cast<int>(line.size()); ++col)
      if (line[col] >= '0' && line[col] <= '3')
        Draw(screen, chara, layout::EnemyFrame(line[col] - '0', (row + col) % 4), 100 + 40 * col,
             24 + 32 * row);
  Draw(screen, chara, layout::PlayerFrame(2), 300, 440);
  Draw(screen, missile, layout::kPlayerShot, 315, 300);
  Draw(screen, missile, layout::kEnemyShot, 175, 260);
  Draw(screen, missile, layout::kAimedShot, 420, 330);
  for (int f = 0; f < layout::kExplosionFrames; ++f)
    Draw(screen, chara, layout::ExplosionFrame(f), 30 + 30 * f, 380);
  DrawLabel(screen, material, layout::kReady);
  Hud(screen, s, material, ship, 2);
  return screen;
}

Image HowToScreen(const Sources& s, const Image& back, const Image& material, const Image& ship,
                  const Image& title, const Image& manual, int page) {
  Image screen = Screen(back);
  // Any page other than 1 shows the second page.
  const layout::Region& r = page == 1 ? layout::kManualPage1 : layout::kManualPage2;
  Draw(screen, manual, r.box, r.at.x, r.at.y);
  DrawLabel(screen, material, layout::kCredits);
  Draw(screen, title, layout::kLogo.box, layout::kLogo.at.x, layout::kLogo.at.y);
  Hud(screen, s, material, ship, 1);
  return screen;
}

// Halves by keeping the pixels at even coordinates, with no averaging, so colours stay exact but
// details one pixel wide can vanish. An odd last row or column is dropped.
Image Half(const Image& img) {
  Image out(img.width() / 2, img.height() / 2);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, img.At(2 * x, 2 * y));
  return out;
}

}  // namespace

// The border lies just outside the given rectangle, so it covers none of the picture. For a 640 x
// 480 screen at 10, 10 it fills rows 9 and 490 and columns 9 and 650.
void Frame(Image& image, int x, int y, int w, int h, Rgb colour) {
  image.Fill(x - 1, y - 1, w + 2, 1, colour);
  image.Fill(x - 1, y + h, w + 2, 1, colour);
  image.Fill(x - 1, y - 1, 1, h + 2, colour);
  image.Fill(x + w, y - 1, 1, h + 2, colour);
}

Image MakeContactSheet(const Sources& s) {
  const Image chara = MakeChara(s), back = MakeBack(), missile = MakeMissile(),
              material = MakeMaterial(s), ship = MakeCharaMaterial(s), title = MakeTitle(s),
              manual = MakeManual(s);
  // The page size is fixed and Image::Set ignores pixels outside it, so a picture placed too far
  // right or down is cut off without a message. The rightmost screens end at 1310 + 640 = 1950,
  // inside the 1960.
  Image sheet(1960, 1620);
  sheet.Fill(0, 0, sheet.width(), sheet.height(), kPaper);
  auto place = [&](const Image& img, int x, int y) {
    // Copy, not Paste, so the transparent areas of a sheet show as black instead of letting the
    // paper colour through.
    sheet.Copy(img, x, y);
    Frame(sheet, x, y, img.width(), img.height(), kRule);
  };
  const std::string map = s.mapPath;
  place(TitleScreen(s, back, chara, material, ship, title), 10, 10);
  place(PlayScreen(s, map, back, chara, material, missile, ship), 660, 10);
  place(HowToScreen(s, back, material, ship, title, manual, 2), 1310, 10);
  place(chara.Scaled(3), 10, 500);
  place(material.Scaled(2), 452, 500);
  place(title, 452, 752);
  place(manual, 890, 752);
  place(ship.Scaled(4), 1207, 752);
  place(s.sprites.Get("icon_32").Scaled(4), 1280, 752);
  place(s.sprites.Get("icon_16").Scaled(4), 1420, 752);
  // Only a 32 x 24 corner of the stripes is shown, which becomes 128 x 96 when enlarged.
  place(missile.Crop(0, 0, 32, 24).Scaled(4), 1500, 752);
  place(Half(back), 1310, 500 + 450);
  place(HowToScreen(s, back, material, ship, title, manual, 1), 10, 950 + 130);
  return sheet;
}

}  // namespace art
