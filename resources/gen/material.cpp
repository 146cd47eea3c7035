// The label strip: the HUD's small blue capitals, the large READY? GO! GAME OVER and
// STAGE CLEAR ! in the game's pixel font, the Japanese menu words and the credits line.
#include "../layout.h"
#include "lettering.h"
#include "sheets.h"

namespace art {
namespace {

using layout::kMaterialRegions;

void Put(Image& sheet, layout::MaterialLabel which, const Image& lettering, bool centre) {
  const layout::Box& b = kMaterialRegions[which].box;
  PlaceIn(sheet, lettering, b.left, b.top, b.right, b.bottom, centre, kMaterialRegions[which].what);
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

Image MenuWord(const Sources& s, const char* text, uint32_t top, uint32_t bottom) {
  TextStyle style;
  style.pixelSize = 13;
  style.embolden = 24;
  Paint paint;
  paint.top = Hex(top);
  paint.bottom = Hex(bottom);
  return Colour(RenderText(s.gothic, text, style, 1), paint);
}

}  // namespace

Image MakeMaterial(const Sources& s) {
  Image sheet(layout::kMaterial.width, layout::kMaterial.height);
  Put(sheet, layout::kHighScore, HudLabel(s, "HIGH SCORE"), false);
  Put(sheet, layout::kStage, HudLabel(s, "STAGE"), false);
  Put(sheet, layout::kScore, HudLabel(s, "SCORE"), false);

  Put(sheet, layout::kReady, BigLabel(s, "READY?", 0xffffff, 0xc8d8ff, 0xffffff, 0x8098d0), true);
  Put(sheet, layout::kGo, BigLabel(s, "GO!", 0xffffff, 0xfff0a0, 0xffffff, 0xd0a040), true);
  Put(sheet, layout::kGameOver,
      BigLabel(s, "GAME OVER", 0xff9080, 0xd02838, 0xffc8c0, 0x801828), true);
  Put(sheet, layout::kStageClear,
      BigLabel(s, "STAGE CLEAR !", 0xffffff, 0xd8e8ff, 0xffffff, 0x8098d0), true);

  Put(sheet, layout::kMenuStart, MenuWord(s, "ゲームスタート", 0xffffff, 0xffd0e8), false);
  Put(sheet, layout::kMenuDifficulty, MenuWord(s, "難易度", 0xffffff, 0xffd0e8), false);
  Put(sheet, layout::kMenuEasy, MenuWord(s, "簡単", 0xe0ffd0, 0x7ee07a), false);
  Put(sheet, layout::kMenuNormal, MenuWord(s, "普通", 0xfff8c0, 0xffd84a), false);
  Put(sheet, layout::kMenuHard, MenuWord(s, "難しい", 0xffd0d0, 0xff7050), false);
  Put(sheet, layout::kMenuHowTo, MenuWord(s, "ゲームの遊び方", 0xffffff, 0xffd0e8), false);
  Put(sheet, layout::kMenuQuit, MenuWord(s, "おしまい", 0xffffff, 0xffd0e8), false);

  Paint credits;
  credits.top = Hex(0xe4e0ff);
  credits.bottom = Hex(0xb4a8e8);
  Put(sheet, layout::kCredits,
      Colour(PixelText(s.font, "PUNIMARU SHOOTING  (C) THE VU TEAM - PICTURES, SOUNDS AND MUSIC MADE IN-HOUSE", 1, 1), credits),
      true);
  sheet.SnapNearBlack();
  return sheet;
}

}  // namespace art
