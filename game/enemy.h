// Enemy: one creature of the formation. The formation has no object of its own: every enemy
// applies the same rules each frame, and the live enemy with the highest entry reverses them.
#pragma once
#include "game/actors.h"

class Enemy : public GameObject {
 public:
  Enemy(Slot* slot, float x, float y, int kind, int slotIndex);
  // players shots, effects, the enemy pool, player slots
  void Update(const ActorLists& lists) override;
  void Draw() override;

  float edgeMargin = 8.0f;
  int32_t fireCountdown = 0;
  int32_t fireInterval = 0;
  int16_t kind = 0;
  int32_t slotIndex = 0;
};

// Hundredths of a second between an enemy's shots at a stage (100 from stage 17 on).
int FireIntervalForStage(int stage);
// Points of a kind: 30, 120, 80, 60.
int PointsForKind(int kind);
