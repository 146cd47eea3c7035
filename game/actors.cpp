// The pools, placement and the small actors. An actor that destroys itself returns at once and
// touches none of its fields afterwards.
#include "game/actors.h"

#include "engine/vu.h"
#include "game/assets.h"
#include "game/record.h"
#include "game/stage.h"

Slot playerSlots[kPlayerSlotCount] = {};
Slot playerShots[kPlayerShotCount] = {};
Slot enemies[kEnemyCount] = {};
Slot effects[kEffectCount] = {};
Slot titlePlayerSlots[kPlayerSlotCount] = {};

namespace {

void ClearPool(Slot* pool, int count) {
  for (int i = 0; i < count; ++i)
    if (pool[i]) Destroy(pool[i]);
}

// The player-hit sequence: explosion (when an effects entry is free), the player's end, the
// sound, the background snapping back, the life, and the shot's own end.
void HitPlayer(GameObject* shot, GameObject* player) {
  float ex = player->x + shot->width / 2 - 2;
  float ey = player->y + shot->height / 2 - 2;
  PlaceInFirstFreeSlot(effects, kEffectCount, [&](Slot* s) { return new Explosion(s, ex, ey); });
  Destroy(player);
  vuSound::Play(gameAssets.playerExplosionSound, -1);
  if (currentGameStage) {
    currentGameStage->scrollX = 0.0f;
    currentGameStage->scrollY = 0.0f;
  }
  gameRecord.setLives(gameRecord.lives() - 1);
  Destroy(shot);
}

// Shared by both enemy shots: returns true when the shot hit a player (and is gone).
bool TestPlayers(GameObject* shot, Slot* players) {
  if (players == nullptr) return false;
  for (int i = 0; i < kPlayerSlotCount; ++i) {
    GameObject* p = players[i];
    if (p && ShotHitsPlayer(*shot, *p)) {
      HitPlayer(shot, p);
      return true;
    }
  }
  return false;
}

}  // namespace

void ClearAllPools() {
  ClearPool(playerSlots, kPlayerSlotCount);
  ClearPool(playerShots, kPlayerShotCount);
  ClearPool(enemies, kEnemyCount);
  ClearPool(effects, kEffectCount);
  ClearPool(titlePlayerSlots, kPlayerSlotCount);
}

void Destroy(GameObject* actor) {
  if (actor == nullptr) return;
  if (actor->ownerSlot) *actor->ownerSlot = nullptr;
  delete actor;
}

Slot* FirstFreeSlot(Slot* pool, int count) {
  for (int i = 0; i < count; ++i)
    if (pool[i] == nullptr) return &pool[i];
  return nullptr;
}

int WholeHundredths() {
  return static_cast<int>(static_cast<double>(vuSystem::state.frameSeconds) * 100.0);
}

bool ShotHitsPlayer(const GameObject& s, const GameObject& p) {
  return p.x + p.width - 4 > s.x && s.x + s.width > p.x + 4 && p.y + p.height - 2 > s.y &&
         s.y + s.height > p.y + 6;
}

// ---- Explosion -----------------------------------------------------------------------------------

Explosion::Explosion(Slot* slot, float ex, float ey) {
  ownerSlot = slot;
  x = ex;
  y = ey;
  width = 24;
  height = 24;
  frameCount = 6;
  frameTime = 2.0;
}

void Explosion::Update(const ActorLists&) {
  animTimer = static_cast<int16_t>(animTimer + WholeHundredths());
  if (animTimer < frameTime) return;
  frame += 1;
  animTimer = 0;
  if (frame >= frameCount) Destroy(this);
}

void Explosion::Draw() {
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.charaImage, 24 * frame, 120,
               24 * frame + 24, 144);
}

// ---- PlayerShot ----------------------------------------------------------------------------------

PlayerShot::PlayerShot(Slot* slot, float playerX, float playerY) {
  ownerSlot = slot;
  width = 2;
  height = 6;
  x = playerX + 16 - width / 2;
  y = playerY - height / 2;
  vy = 520.0f;
}

void PlayerShot::Update(const ActorLists&) {
  y = y - vy * vuSystem::state.frameSeconds;
  if (y < -height) Destroy(this);
}

void PlayerShot::Draw() {
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.missileImage, 0, 0, 2, 6);
}

// ---- EnemyShot -----------------------------------------------------------------------------------

EnemyShot::EnemyShot(Slot* slot, float centreX, float bottomY) {
  ownerSlot = slot;
  width = 2;
  height = 8;
  x = centreX - width / 2;
  y = bottomY;
  vy = static_cast<float>(gameRecord.wave() * 40 + 100);
}

void EnemyShot::Update(const ActorLists& lists) {
  y = y + vy * vuSystem::state.frameSeconds;
  if (TestPlayers(this, lists.players)) return;
  if (y > 480) Destroy(this);
}

void EnemyShot::Draw() {
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.missileImage, 0, 0, 2, 8);
}

// ---- AimedShot -----------------------------------------------------------------------------------

AimedShot::AimedShot(Slot* slot, float startX, float startY, float targetX, float targetY) {
  ownerSlot = slot;
  width = 4;
  height = 4;
  x = startX;
  y = startY;
  // Level with the target the division gives an infinity (clamped by its sign) or, with both
  // distances 0, no number at all, which the original's comparisons sent to -150.
  float speed = (targetX - startX) * 100 / (targetY - startY);
  if (speed > 150) speed = 150;
  else if (!(speed >= -150)) speed = -150;
  vx = speed;
  vy = 100.0f;
}

void AimedShot::Update(const ActorLists& lists) {
  y = y + vy * vuSystem::state.frameSeconds;
  if (TestPlayers(this, lists.players)) return;
  if (y > 480) {
    Destroy(this);
    return;
  }
  x = x + vx * vuSystem::state.frameSeconds;
}

void AimedShot::Draw() {
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.missileImage, 0, 0, 4, 4);
}
