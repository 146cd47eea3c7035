// The title scene: logo, menu with cursor, difficulty cycle, the how-to-play pages, quit; and
// the Escape-key routine that returns to the title from any scene.
#include "engine/vu.h"
#include "game/assets.h"
#include "game/record.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/startup.h"
#include "game/title_scene.h"

// Runs the title one frame at a time: TitleSceneFrame makes the Stage on first use and hands over
// to RunTitleFrame, which resets the game record on entry, reads the keys, acts on them and then
// draws. The cursor's y position doubles as the menu selection, so movement, drawing and Choose
// must agree on the same four rows. Panel and cursor live in titleState, while difficulty, stage,
// score and lives go through gameRecord.
TitleState titleState;

namespace {

Stage* titleStage = nullptr;
constexpr float kFirstItem = 286.0f;
constexpr float kLastItem = 376.0f;

void DrawMaterial(int x, int y, int left, int top, int right, int bottom) {
  vuDraw::Draw(x, y, gameAssets.materialImage, left, top, right, bottom);
}

void DrawMenu() {
  DrawMaterial(280, 290, 0, 28, 114, 44);    // game start
  DrawMaterial(280, 320, 116, 28, 167, 43);  // difficulty
  // A difficulty outside 0..2 draws no name beside the label.
  switch (gameRecord.difficulty()) {
    case 0: DrawMaterial(340, 320, 170, 28, 204, 44); break;
    case 1: DrawMaterial(340, 320, 210, 28, 244, 44); break;
    case 2: DrawMaterial(340, 320, 247, 28, 297, 44); break;
    default: break;
  }
  DrawMaterial(280, 350, 297, 28, 412, 43);  // how to play
  DrawMaterial(280, 380, 0, 44, 114, 60);    // quit
  vuDraw::Draw(static_cast<int>(titleState.cursorX), static_cast<int>(titleState.cursorY),
               gameAssets.charaImage, 0, 0, 26, 24);
}

void Choose() {
  // The cursor starts at 286 and moves in steps of 30, so the cast is exact and equality works.
  // Changing the start or the step without these four values would leave fire doing nothing.
  int item = static_cast<int>(titleState.cursorY);
  if (item == 286) {
    vuSound::Play(gameAssets.startSound, -1);
    ChangeSceneWithTransition(kSceneReady, 9, 240);
  } else if (item == 316) {
    vuSound::Play(gameAssets.selectSound, -1);
    static const int nextStage[3] = {4, 9, 1};
    int d = gameRecord.difficulty();
    int next = d >= 0 && d < 2 ? d + 1 : 0;
    gameRecord.setDifficulty(next);
    // Indexed by the old difficulty, not the new one: 0 becomes 1 with stage 4, 1 becomes 2 with
    // stage 9, 2 wraps to 0 with stage 1.
    gameRecord.setStage(nextStage[d >= 0 && d < 3 ? d : 2]);
  } else if (item == 346) {
    vuSound::Play(gameAssets.cursorSound, -1);
    titleState.titlePanel = 1;
  } else if (item == 376) {
    vuSystem::ExitProgram(0);
  }
}

}  // namespace

void Stage::RunTitleFrame() {
  if (sceneState.sceneEntered == 1) {
    titleState.titlePanel = 0;
    gameRecord.LoadHighScores();
    vuSound::PlayMusic("dream1.mid", 1);
    gameRecord.setLives(2);
    gameRecord.setScore(0);
    gameRecord.setStage(1);
    gameRecord.setWave(1);
    gameRecord.setDifficulty(0);
  }
  vuSystem::UpdateKey(vuPlatform::kVkUp, titleState.up);
  vuSystem::UpdateKey(vuPlatform::kVkDown, titleState.down);
  vuSystem::UpdateKey('X', titleState.fire);

  // One chain, so a press is handled by one panel per frame; separate ifs would let the press that
  // opens page 1 also turn it to page 2.
  if (titleState.titlePanel == 0) {
    if (titleState.up == 1 && titleState.cursorY > kFirstItem) {
      vuSound::Play(gameAssets.cursorSound, -1);
      titleState.cursorY -= 30;
    }
    if (titleState.down == 1 && titleState.cursorY < kLastItem) {
      vuSound::Play(gameAssets.cursorSound, -1);
      titleState.cursorY += 30;
    }
    if (titleState.fire == 1) Choose();
  } else if (titleState.titlePanel == 1 && titleState.fire == 1) {
    vuSound::Play(gameAssets.selectSound, -1);
    titleState.titlePanel = 2;
  } else if (titleState.titlePanel == 2 && titleState.fire == 1) {
    vuSound::Play(gameAssets.selectSound, -1);
    titleState.titlePanel = 0;
  }

  // Drawn after the input, so a page opened by this frame's press shows at once.
  DrawBackground();
  if (titleState.titlePanel == 0) DrawMenu();
  else if (titleState.titlePanel == 1) vuDraw::Draw(172, 265, gameAssets.manualImage, 0, 0, 307, 129);
  else if (titleState.titlePanel == 2) vuDraw::Draw(170, 267, gameAssets.manualImage, 0, 130, 307, 299);
  DrawMaterial(92, 466, 0, 60, 466, 71);  // credits
  vuDraw::Draw(108, 60, gameAssets.titleImage, 0, 0, 428, 181);
  DrawHud();
  vuDraw::Present();
}

void TitleSceneFrame() {
  if (titleStage == nullptr) titleStage = new Stage(titlePlayerSlots, playerShots, enemies, effects);
  titleStage->RunTitleFrame();
}

void OnKeyDown(int virtualKey) {
  if (virtualKey != vuPlatform::kVkEscape) return;
  // Lives and difficulty are left alone here; the entry block of RunTitleFrame resets those.
  gameRecord.setScore(0);
  gameRecord.setStage(1);
  gameRecord.setWave(1);
  RequestScene(kSceneTitle);
}

void ForgetTitleStage() {
  delete titleStage;
  // Cleared so that a later TitleSceneFrame builds a new Stage instead of using the deleted one.
  titleStage = nullptr;
}
