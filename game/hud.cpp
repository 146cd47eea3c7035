// The scrolling night-sky background and the score line along the top of the screen.
#include <cmath>
#include <cstdio>

#include "engine/vu.h"
#include "game/assets.h"
#include "game/record.h"
#include "game/stage.h"

double backgroundPhase = 0.0;

void Stage::DrawBackground() {
  vuDraw::ClearScreen();
  int wobble = static_cast<int>(std::sin(backgroundPhase) * 20);
  int sx = static_cast<int>(scrollX);
  int sy = static_cast<int>(scrollY);
  vuDraw::Draw(0, 0, gameAssets.backImage, sx + 100, wobble + sy + 40, sx + 740, wobble + sy + 520);
  backgroundPhase = backgroundPhase + vuSystem::state.frameSeconds * 0.6;
}

void Stage::DrawHud() {
  char score[16];
  char high[16];
  char stageText[16];
  std::snprintf(score, sizeof score, "%6d", gameRecord.score());
  std::snprintf(high, sizeof high, "%6d", gameRecord.highScore(gameRecord.difficulty()));
  std::snprintf(stageText, sizeof stageText, "%2d-%1d", gameRecord.stage(), gameRecord.wave());

  vuDraw::CreateFont(1, 16, 0, 1, 0, 0);
  vuDraw::SetTextColors(0, 0, 1);  // the shadow: black, transparent background
  vuDraw::PutText(115, 6, score);
  vuDraw::PutText(355, 6, high);
  vuDraw::PutText(515, 6, stageText);
  vuDraw::SetTextColors(0xFFD7B2, 0, 1);  // light blue, one pixel up and right
  vuDraw::PutText(116, 5, score);
  vuDraw::PutText(356, 5, high);
  vuDraw::PutText(516, 5, stageText);
  vuDraw::DeleteFont();  // before any blit: the open font holds the back buffer

  int m = gameAssets.materialImage;
  vuDraw::Draw(60, 5, m, 51, 14, 101, 28);   // SCORE
  vuDraw::Draw(260, 5, m, 0, 0, 88, 14);     // HIGH SCORE
  vuDraw::Draw(460, 5, m, 0, 14, 51, 28);    // STAGE
  for (int i = 0; i < gameRecord.lives(); ++i)
    vuDraw::Draw(570 + 20 * i, 5, gameAssets.charaMaterialImage, 0, 0, 16, 14);
}
