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

namespace {

// A line of the HUD as last written: its numbers change only now and then, so most frames
// reuse the text instead of formatting it again.
struct HudLine {
  bool made = false;
  int first = 0;
  int second = 0;
  char text[16] = {};
};

const char* SixDigits(HudLine* line, int value) {
  if (!line->made || line->first != value) {
    std::snprintf(line->text, sizeof line->text, "%6d", value);
    line->made = true;
    line->first = value;
  }
  return line->text;
}

const char* StageAndWave(HudLine* line, int stage, int wave) {
  if (!line->made || line->first != stage || line->second != wave) {
    std::snprintf(line->text, sizeof line->text, "%2d-%1d", stage, wave);
    line->made = true;
    line->first = stage;
    line->second = wave;
  }
  return line->text;
}

HudLine scoreLine, highLine, stageLine;

}  // namespace

void Stage::DrawHud() {
  const char* const score = SixDigits(&scoreLine, gameRecord.score());
  const char* const high = SixDigits(&highLine, gameRecord.highScore(gameRecord.difficulty()));
  const char* const stageText = StageAndWave(&stageLine, gameRecord.stage(), gameRecord.wave());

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
