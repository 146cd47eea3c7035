// Stage: the container every scene uses (the four pools, the formation's corner, the
// background offsets) and the game scene built on it.
#pragma once
#include "game/actors.h"

class Stage {
 public:
  Stage(Slot* playerSlots, Slot* playerShots, Slot* enemies, Slot* effects);

  void LoadFormation();
  void RunGameFrame();
  void RunTitleFrame();
  void DrawBackground();
  void DrawHud();

  Slot* playerSlots;
  Slot* playerShots;
  Slot* enemies;
  Slot* effects;
  float formationLeft = 0.0f;
  float formationTop = 0.0f;
  float scrollX = 0.0f;
  float scrollY = 0.0f;
};

// The game scene's Stage, replaced on every entry to the scene (nullptr before the first).
extern Stage* currentGameStage;

// Process-wide timers of the game scene, in hundredths of a second.
struct GameSceneTimers {
  float respawnTimer = 0.0f;
  float clearTimer = 0.0f;
  float gameOverTimer = 0.0f;
  float invasionTimer = 0.0f;
};
extern GameSceneTimers gameTimers;

void GameSceneFrame();

// Shared by enemies: set when one is pushed back from a side, cleared by the reversal.
extern uint8_t edgeFlag;

// The background's bobbing phase, in radians; never reset.
extern double backgroundPhase;

// Resets every process-wide value of the game layer to its start (for tests and replays).
void ResetGameLayer();
