// Enemy behaviour: march, edges, reversal, animation, firing, and being hit by the player's
// shot.
#include "game/enemy.h"

#include "engine/vu.h"
#include "game/assets.h"
#include "game/record.h"
#include "game/stage.h"

// Enemies march as one formation with no controller, sharing only edgeFlag and the enemy pool. An
// enemy that passes a side margin raises the flag; the last live enemy in the pool turns them all
// round and clears it. Each update then animates, fires into the effects pool and tests the
// player's shots, where a hit frees the enemy and empties its entry.
uint8_t edgeFlag = 0;

namespace {

bool IsLiveEnemy(const GameObject* a) { return a != nullptr && a->typeTag == kEnemyTag; }

}  // namespace

int FireIntervalForStage(int stage) {
  static const int table[16] = {4000, 2000, 1500, 1000, 800, 600, 500, 400,
                                350,  300,  250,  200,  180, 160, 140, 120};
  // Stage 16 reads the last entry, table[15] = 120, so 17 and up must be caught before the lookup.
  if (stage >= 17) return 100;
  if (stage < 1) return table[0];  // stages count from 1
  return table[stage - 1];
}

int PointsForKind(int kind) {
  static const int points[4] = {30, 120, 80, 60};
  return kind >= 0 && kind < 4 ? points[kind] : 0;
}

Enemy::Enemy(Slot* slot, float ex, float ey, int k, int index) {
  typeTag = kEnemyTag;
  width = 32;
  height = 24;
  ownerSlot = slot;
  x = ex;
  y = ey;
  vx = 30.0f;
  edgeMargin = 8.0f;
  kind = static_cast<int16_t>(k);
  slotIndex = index;
  frame = 1;
  frameCount = 4;
  frameTime = 50.0;
  animTimer = 0;
  fireInterval = FireIntervalForStage(gameRecord.stage());
  // The random start spreads out the first shots of enemies made together.
  fireCountdown = vuSystem::Rand() % fireInterval + 50;
}

void Enemy::Update(const ActorLists& lists) {
  Slot* const shots = lists.playerShots;
  Slot* const effectPool = lists.effects;
  Slot* const enemyPool = lists.enemies;
  Slot* const players = lists.players;
  float seconds = vuSystem::state.frameSeconds;
  int hundredths = WholeHundredths();

  // March, and the edges push back.
  x = x + vx * seconds;
  // Both tests are strict, so an enemy put back at exactly 8 or 600 (640 - 32 - 8) does not raise
  // the flag again by standing there.
  if (x < edgeMargin) {
    x = edgeMargin;
    edgeFlag = 1;
  } else if (x + width > 640 - edgeMargin) {
    x = 640 - width - edgeMargin;
    edgeFlag = 1;
  }

  // Reversal, by the live enemy with the highest entry: every other enemy has moved already.
  bool highest = true;
  // Relies on the pool being walked in ascending order: turning any sooner would send the later
  // enemies the new way within the same frame.
  for (int i = slotIndex + 1; i < kEnemyCount && highest; ++i) highest = !IsLiveEnemy(enemyPool[i]);
  if (highest && edgeFlag == 1) {
    for (int i = 0; i < kEnemyCount; ++i) {
      GameObject* e = enemyPool[i];
      if (!IsLiveEnemy(e)) continue;
      e->vx = -e->vx;
      e->y = e->y + e->height;
    }
    edgeFlag = 0;
  }

  // Animation: frames 1, 2, 3, 0, ...
  animTimer = static_cast<int16_t>(animTimer + hundredths);
  if (animTimer >= frameTime) {
    frame += 1;
    animTimer = 0;
    if (frame == frameCount) frame = 0;
  }

  // Firing.
  fireCountdown -= hundredths;
  if (fireCountdown <= 0) {
    Slot* slot = FirstFreeSlot(effectPool, kEffectCount);
    // With the pool full the countdown stays at or below zero, so the shot is tried again next
    // frame.
    if (slot != nullptr) {
      float cx = x + width / 2;
      float by = y + height;
      // Kinds 1 and 3 need a player to aim at; without one no shot is made, yet the countdown
      // still restarts.
      if (kind == 0 || kind == 2) {
        *slot = new EnemyShot(slot, cx, by);
      } else if (players[0] != nullptr) {
        GameObject* p = players[0];
        *slot = new AimedShot(slot, cx, by, p->x + p->width / 2, p->y + p->height / 2);
      }
      fireCountdown = fireInterval;
    }
  }

  // Hit by the player's shot: the first overlapping shot, full boxes, strict comparisons.
  for (int i = 0; i < lists.playerShotsInUse; ++i) {
    GameObject* s = shots[i];
    if (s == nullptr) continue;
    if (!(s->x + s->width > x && x + width > s->x && s->y + s->height > y && y + height > s->y))
      continue;
    Destroy(s);
    // The step follows the direction of travel, so each kill speeds up the rest: 30 becomes 32,
    // -30 becomes -32.
    float step = vx >= 0 ? 2.0f : -2.0f;
    for (int k = 0; k < kEnemyCount; ++k)
      if (enemyPool[k]) enemyPool[k]->vx += step;
    float ex = x + width / 2 - 12;
    float ey = y + height / 2 - 12;
    if (PlaceInFirstFreeSlot(effectPool, kEffectCount,
                             [&](Slot* e) { return new Explosion(e, ex, ey); })) {
      vuSound::Play(gameAssets.enemyExplosionSound, -1);
    }
    gameRecord.setScore(gameRecord.score() + PointsForKind(kind));
    int d = gameRecord.difficulty();
    if (gameRecord.highScore(d) <= gameRecord.score()) gameRecord.setHighScore(gameRecord.score(), d);
    // Must come last: it frees this object, and the score above still reads kind.
    Destroy(this);
    return;
  }
}

void Enemy::Draw() {
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.charaImage, 32 * frame,
               24 * (kind + 1), 32 * frame + 32, 24 * (kind + 1) + 24);
}
