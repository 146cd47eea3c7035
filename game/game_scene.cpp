// The game scene: Stage's construction, one frame of play (respawn, background, wave clear,
// HUD, the pool walk, the two game-over rules) and the process-wide game-layer state.
#include <cstring>

#include "engine/vu.h"
#include "game/assets.h"
#include "game/enemy.h"
#include "game/player.h"
#include "game/record.h"
#include "game/scene_machine.h"
#include "game/stage.h"

// Plays the game scene: the entry frame builds a new Stage over the shared pools, and each frame
// then runs respawn, wave clear, the pool walks and the game-over rules before presenting. The
// waits are kept in gameTimers, in hundredths of a second, and gameRecord supplies lives, wave and
// stage. Drawing follows the same order, so actors cover the HUD and the game-over label covers
// the actors.
Stage* currentGameStage = nullptr;
GameSceneTimers gameTimers;

namespace {

void DrawLabel(int left, int top, int right, int bottom, int x, int y) {
  vuDraw::Draw(x, y, gameAssets.materialImage, left, top, right, bottom);
}

void DrawStageClear() { DrawLabel(0, 72, 239, 94, 208, 230); }
void DrawGameOver() { DrawLabel(279, 0, 466, 21, 230, 230); }

void WalkPool(Slot* pool, int count, const ActorLists& lists) {
  for (int i = 0; i < count; ++i) {
    if (pool[i]) pool[i]->Update(lists);
    // Looked up again because Update may have destroyed the actor and emptied its entry.
    if (pool[i]) pool[i]->Draw();
  }
}

// One past the last entry that holds an actor (0 for an empty pool).
int EntriesInUse(const Slot* pool, int count) {
  while (count > 0 && pool[count - 1] == nullptr) --count;
  return count;
}

bool AllEmpty(Slot* pool, int count) {
  for (int i = 0; i < count; ++i)
    if (pool[i]) return false;
  return true;
}

// Kind 12 is not 0, so the title is requested at once; the current frame still finishes.
void EndGame() {
  gameRecord.SaveSettings();
  ChangeSceneWithTransition(kSceneTitle, 12, 160);
}

}  // namespace

Stage::Stage(Slot* ps, Slot* shots, Slot* en, Slot* fx)
    : playerSlots(ps), playerShots(shots), enemies(en), effects(fx) {
  scrollX = 0.0f;
  scrollY = 0.0f;
  // Set before LoadFormation, which places the rows from it: wave 1 starts at 24, wave 2 at 48.
  formationTop = static_cast<float>(gameRecord.wave() * 24);
  LoadFormation();
  for (int i = 0; i < kEffectCount; ++i)
    if (effects[i]) Destroy(effects[i]);
  if (playerSlots[0]) Destroy(playerSlots[0]);
  for (int i = 0; i < kPlayerShotCount; ++i)
    if (playerShots[i]) Destroy(playerShots[i]);
}

void Stage::RunGameFrame() {
  // Keeps the fraction, unlike WholeHundredths, so short frames count too.
  float hundredths = vuSystem::state.frameSeconds * 100;
  // Starting at 100 lets the first frame's time push it past the limit, so the player appears
  // without the one-second wait.
  if (sceneState.sceneEntered == 1) gameTimers.respawnTimer = 100;
  if (playerSlots[0] == nullptr) gameTimers.respawnTimer += hundredths;
  if (playerSlots[0] == nullptr && gameRecord.lives() >= 0 && gameTimers.respawnTimer > 100) {
    gameTimers.respawnTimer = 0;
    playerSlots[0] = new Player(&playerSlots[0], 300, 440);
    // Enemy shots live in this pool too, so none in flight can meet the new player.
    for (int i = 0; i < kEffectCount; ++i)
      if (effects[i]) Destroy(effects[i]);
  }

  DrawBackground();

  if (AllEmpty(enemies, kEnemyCount) && gameRecord.lives() >= 0) {
    gameTimers.clearTimer += hundredths;
    if (gameTimers.clearTimer >= 100 && gameTimers.clearTimer < 300) {
      DrawStageClear();
    } else if (gameTimers.clearTimer >= 300) {
      gameTimers.clearTimer = 0;
      gameRecord.setWave(gameRecord.wave() + 1);
      // Two waves make a stage: after wave 2 the count reaches 3 and becomes wave 1 of the next
      // stage.
      if (gameRecord.wave() <= 2) {
        formationTop = static_cast<float>(gameRecord.wave() * 24);
      } else {
        gameRecord.setWave(1);
        formationTop = 24;
        gameRecord.setStage(gameRecord.stage() + 1);
      }
      // Comes after the stage and wave are set, since each new enemy takes its fire interval from
      // the current stage.
      LoadFormation();
    }
  }

  DrawHud();

  ActorLists forPlayers;
  forPlayers.playerShots = playerShots;
  ActorLists forEffects;
  forEffects.players = playerSlots;
  // Players go first so that a new shot can move and hit in the same frame; effects go last so
  // that explosions and shots made by enemies are updated and drawn at once.
  WalkPool(playerSlots, kPlayerSlotCount, forPlayers);
  WalkPool(playerShots, kPlayerShotCount, ActorLists{});
  // Shots are made only in the players' walk and only taken away in the enemies', so no enemy
  // meets one past the last entry in use now.
  const ActorLists forEnemies = {playerShots, effects, enemies, playerSlots,
                                 EntriesInUse(playerShots, kPlayerShotCount)};
  WalkPool(enemies, kEnemyCount, forEnemies);
  WalkPool(effects, kEffectCount, forEffects);

  // Zero lives still allows a respawn; only a negative count ends the game, after four seconds of
  // the label.
  if (playerSlots[0] == nullptr && gameRecord.lives() < 0) {
    gameTimers.gameOverTimer += hundredths;
    DrawGameOver();
    if (gameTimers.gameOverTimer >= 400) {
      gameTimers.gameOverTimer = 0;
      EndGame();
    }
  }

  for (int i = 0; i < kEnemyCount; ++i) {
    // An enemy this low ends the game even with lives left. Each one adds the frame's time, so two
    // reach 400 in half the time of one.
    if (enemies[i] == nullptr || enemies[i]->y < 460) continue;
    gameTimers.invasionTimer += hundredths;
    DrawGameOver();
    if (gameTimers.invasionTimer >= 400) {
      gameTimers.invasionTimer = 0;
      EndGame();
    }
  }

  vuDraw::Present();
}

void GameSceneFrame() {
  if (sceneState.sceneEntered == 1) {
    // The old Stage goes first, and the new one empties the pools of whatever an earlier game or
    // the ready scene left there.
    delete currentGameStage;
    currentGameStage = new Stage(playerSlots, playerShots, enemies, effects);
  }
  if (currentGameStage) currentGameStage->RunGameFrame();
}
