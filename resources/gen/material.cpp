// The label strip: the HUD's small blue capitals, the large READY? GO! GAME OVER and
// STAGE CLEAR ! in the game's pixel font, the Japanese menu words and the credits line.
#include "../layout.h"
#include "lettering.h"
#include "sheets.h"

namespace art {
namespace {

using layout::kMaterialRegions;

// The large capitals fill their boxes' full height; nothing lies above or below them.
void Put(Image& sheet, layout::MaterialLabel which, const Image& lettering, bool centre,
         int vmargin = 1) {
  const layout::Box& b = kMaterialRegions[which].box;
  PlaceIn(sheet, lettering, b.left, b.top, b.right, b.bottom, centre, kMaterialRegions[which].what,
          1, vmargin);
}

// Small capitals for the score line, in the blues of the HUD's numbers.
Image HudLabel(const Sources& s, const char* text) {
  TextStyle style;
  style.pixelSize = 12;
  style.embolden = 40;
  Paint paint;
  paint.top = Hex(0xc4ecff);
  paint.bottom = Hex(0x4a8cff);
  return Colour(RenderText(s.gothic, text, style, 1), paint);
}

// Large arcade capitals: the pixel font three times over, lit from above.
Image BigLabel(const Sources& s, const char* text, uint32_t top, uint32_t bottom, uint32_t lit,
               uint32_t shade) {
  Paint paint;
  paint.top = Hex(top);
  paint.bottom = Hex(bottom);
  paint.outlineWidth = 0;
  paint.highlight = Hex(lit);
  paint.hasHighlight = true;
  paint.lowlight = Hex(shade);
  paint.hasLowlight = true;
  return Colour(PixelText(s.font, text, 3, 1), paint);
}

const char kCreditsLine[] =
    "PUNIMARU SHOOTING  (C) THE VU TEAM - PICTURES, SOUNDS AND MUSIC MADE IN-HOUSE";

struct Word {
  layout::MaterialLabel which;
  const char* text;
  uint32_t top, bottom;
};

// The menu words, each in the colours of its meaning (the difficulty values from green to red).
const Word kMenuWords[] = {
    {layout::kMenuStart, "ゲームスタート", 0xffffff, 0xffd0e8},
    {layout::kMenuDifficulty, "難易度", 0xffffff, 0xffd0e8},
    {layout::kMenuEasy, "簡単", 0xe0ffd0, 0x7ee07a},
    {layout::kMenuNormal, "普通", 0xfff8c0, 0xffd84a},
    {layout::kMenuHard, "難しい", 0xffd0d0, 0xff7050},
    {layout::kMenuHowTo, "ゲームの遊び方", 0xffffff, 0xffd0e8},
    {layout::kMenuQuit, "おしまい", 0xffffff, 0xffd0e8},
};

Image MenuWord(const Sources& s, const Word& w, int size) {
  TextStyle style;
  style.pixelSize = size;
  style.embolden = 24;
  Paint paint;
  paint.top = Hex(w.top);
  paint.bottom = Hex(w.bottom);
  return Colour(RenderText(s.gothic, w.text, style, 1), paint);
}

// One size for every menu word: the largest whose outlined lettering fits each word's box
// inside a one-pixel margin.
int MenuSize(const Sources& s) {
  for (int size = 15; size > 9; --size) {
    bool all = true;
    for (const Word& w : kMenuWords) {
      const layout::Box& b = kMaterialRegions[w.which].box;
      all = all && Fits(MenuWord(s, w, size), b.Width() - 2, b.Height() - 2);
    }
    if (all) return size;
  }
  return 9;
}

}  // namespace

Image MakeMaterial(const Sources& s) {
  Image sheet(layout::kMaterial.width, layout::kMaterial.height);
  Put(sheet, layout::kHighScore, HudLabel(s, "HIGH SCORE"), false);
  Put(sheet, layout::kStage, HudLabel(s, "STAGE"), false);
  Put(sheet, layout::kScore, HudLabel(s, "SCORE"), false);

  Put(sheet, layout::kReady, BigLabel(s, "READY?", 0xffffff, 0xc8d8ff, 0xffffff, 0x8098d0), true,
      0);
  Put(sheet, layout::kGo, BigLabel(s, "GO!", 0xffffff, 0xfff0a0, 0xffffff, 0xd0a040), true, 0);
  Put(sheet, layout::kGameOver, BigLabel(s, "GAME OVER", 0xff9080, 0xd02838, 0xffc8c0, 0x801828),
      true, 0);
  Put(sheet, layout::kStageClear,
      BigLabel(s, "STAGE CLEAR !", 0xffffff, 0xd8e8ff, 0xffffff, 0x8098d0), true, 0);

  const int menuSize = MenuSize(s);
  for (const Word& w : kMenuWords) Put(sheet, w.which, MenuWord(s, w, menuSize), false);

  Paint credits;
  credits.top = Hex(0xe4e0ff);
  credits.bottom = Hex(0xb4a8e8);
  Put(sheet, layout::kCredits, Colour(PixelText(s.font, kCreditsLine, 1, 1), credits), true);
  sheet.SnapNearBlack();
  return sheet;
}

}  // namespace art
