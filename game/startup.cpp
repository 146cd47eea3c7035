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

GameAssets gameAssets;

void LoadGameAssets() {
  gameAssets.charaImage = vuDraw::LoadObject("IMG_CHARA", 2);
  gameAssets.backImage = vuDraw::LoadObject("IMG_BACK", 2);
  gameAssets.missileImage = vuDraw::LoadObject("IMG_MISSILE", 2);
  gameAssets.materialImage = vuDraw::LoadObject("IMG_MATERIAL", 2);
  gameAssets.charaMaterialImage = vuDraw::LoadObject("IMG_CHARAMATERIAL", 2);
  gameAssets.titleImage = vuDraw::LoadObject("IMG_TITLE", 2);
  gameAssets.manualImage = vuDraw::LoadObject("IMG_MANUAL", 2);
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
  RequestScene(kSceneTitle);
}

void ResetGameLayer() {
  ForgetTitleStage();
  ForgetReadyStage();
  delete currentGameStage;
  currentGameStage = nullptr;
  ClearAllPools();
  gameRecord.Reset();
  gameTimers = GameSceneTimers{};
  titleState = TitleState{};
  playerKeys = PlayerKeys{};
  readyTimer = 0.0f;
  edgeFlag = 0;
  backgroundPhase = 0.0;
}
