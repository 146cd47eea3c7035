// The ready scene: READY? and GO! over the background and HUD, the game music, then play.
#include "engine/vu.h"
#include "game/assets.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/title_scene.h"

float readyTimer = 0.0f;

namespace {
Stage* readyStage = nullptr;
}

void ReadySceneFrame() {
  if (sceneState.sceneEntered == 1) {
    vuSound::PlayMusic("nostalgia1.mid", 1);
    readyTimer = 0.0f;
  }
  if (readyStage == nullptr) readyStage = new Stage(playerSlots, playerShots, enemies, effects);
  readyStage->DrawBackground();
  readyStage->DrawHud();
  if (readyTimer > 110 && readyTimer < 260)
    vuDraw::Draw(260, 230, gameAssets.materialImage, 101, 0, 225, 21);  // READY?
  else if (readyTimer > 260)
    vuDraw::Draw(294, 230, gameAssets.materialImage, 225, 0, 279, 21);  // GO!
  vuDraw::Present();
  readyTimer += vuSystem::state.frameSeconds * 100;
  if (readyTimer >= 410) RequestScene(kSceneGame);
}

void ForgetReadyStage() {
  delete readyStage;
  readyStage = nullptr;
}
