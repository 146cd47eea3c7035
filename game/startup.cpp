// Start-up: the screen, the seven pictures and six sounds, the scene routines, the first
// scene; and the reset of the whole game layer that tests and replays use.
#include "game/startup.h"

#include "engine/vu.h"
#include "game/assets.h"
#include "game/enemy.h"
#include "game/player.h"
#include "game/record.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/title_scene.h"

// Brings the game to its first scene and can put its process-wide values back to their start.
// GameStartup fills the routine table and the handles in gameAssets, which the scenes then read
// when drawing and playing sounds. ResetGameLayer itself leaves those handles and the routine
// table alone.
GameAssets gameAssets;

const char* const kStartupPictures[kStartupPictureCount] = {
    "IMG_CHARA",         "IMG_BACK",  "IMG_MISSILE", "IMG_MATERIAL",
    "IMG_CHARAMATERIAL", "IMG_TITLE", "IMG_MANUAL",
};

void LoadGameAssets() {
  // Paired by position with kStartupPictures: index 3 loads IMG_MATERIAL into materialImage, so
  // both lists must change together.
  int* const pictures[kStartupPictureCount] = {
      &gameAssets.charaImage,         &gameAssets.backImage,  &gameAssets.missileImage,
      &gameAssets.materialImage,      &gameAssets.charaMaterialImage, &gameAssets.titleImage,
      &gameAssets.manualImage,
  };
  for (int i = 0; i < kStartupPictureCount; ++i)
    *pictures[i] = vuDraw::LoadObject(kStartupPictures[i], 2);
  gameAssets.cursorSound = vuSound::LoadObject("cursor04", 1);
  gameAssets.startSound = vuSound::LoadObject("power22", 1);
  gameAssets.selectSound = vuSound::LoadObject("pi52", 1);
  gameAssets.shotSound = vuSound::LoadObject("shoot20", 1);
  gameAssets.enemyExplosionSound = vuSound::LoadObject("power29", 1);
  gameAssets.playerExplosionSound = vuSound::LoadObject("push45.wav", 1);
}

void InstallSceneRoutines() {
  SetSceneRoutine(kSceneGame, GameSceneFrame);
  SetSceneRoutine(kSceneTitle, TitleSceneFrame);
  SetSceneRoutine(kSceneReady, ReadySceneFrame);
}

void GameStartup() {
  InstallSceneRoutines();
  vuDraw::Screen(640, 480, 1);
  LoadGameAssets();
  // This also sets previousScene to 0, which makes the first FrameStep treat the title as newly
  // entered.
  RequestScene(kSceneTitle);
}

void ResetGameLayer() {
  ForgetTitleStage();
  ForgetReadyStage();
  delete currentGameStage;
  // GameSceneFrame and Player::Update test this pointer before using it, so it must not keep the
  // deleted address.
  currentGameStage = nullptr;
  // Deleting a Stage does not destroy the actors in its pools, so they are cleared separately.
  ClearAllPools();
  gameRecord.Reset();
  gameTimers = GameSceneTimers{};
  titleState = TitleState{};
  playerKeys = PlayerKeys{};
  readyTimer = 0.0f;
  edgeFlag = 0;
  backgroundPhase = 0.0;
}
