// Actors and their pools: the abstract GameObject, the slot pools every scene shares, the
// placement rule, and the small actors (explosion and the three kinds of shot).
#pragma once
#include <cstdint>

class GameObject;
using Slot = GameObject*;

inline constexpr int32_t kEnemyTag = 3001;
inline constexpr int kPlayerSlotCount = 100;
inline constexpr int kPlayerShotCount = 100;
inline constexpr int kEnemyCount = 100;
inline constexpr int kEffectCount = 200;

// The pools an actor's update may look at, by what they hold. Each pool walk fills in the ones
// its actors use and leaves the others null.
struct ActorLists {
  Slot* playerShots = nullptr;  // a player fires into it; an enemy is hit by what is in it
  Slot* effects = nullptr;      // an enemy places its explosion and its shots here
  Slot* enemies = nullptr;      // an enemy looks at the others of its column and wave
  Slot* players = nullptr;      // the player slots, which enemy shots aim at and hit
  // The entries of playerShots an enemy looks at; every entry past them is empty.
  int playerShotsInUse = kPlayerShotCount;
};

class GameObject {
 public:
  GameObject() = default;
  virtual ~GameObject() = default;  // freed through Destroy, which only sees the base
  virtual void Update(const ActorLists& lists) = 0;
  virtual void Draw() = 0;

  int32_t typeTag = 0;
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  int32_t width = 0;
  int32_t height = 0;
  int32_t frame = 0;
  int16_t animTimer = 0;
  double frameTime = 0.0;
  int16_t frameCount = 0;
  Slot* ownerSlot = nullptr;
};

// The pools every scene shares; the title's Stage has player slots of its own.
extern Slot playerSlots[kPlayerSlotCount];
extern Slot playerShots[kPlayerShotCount];
extern Slot enemies[kEnemyCount];
extern Slot effects[kEffectCount];
extern Slot titlePlayerSlots[kPlayerSlotCount];
void ClearAllPools();  // tests start from empty pools

// Empties the actor's slot and frees it.
void Destroy(GameObject* actor);

// The first free entry of a pool, or nullptr when all are taken.
Slot* FirstFreeSlot(Slot* pool, int count);

// Constructs an actor in the first free entry; with none free nothing is made. `make` is
// called with the entry and returns the new actor (or nullptr when allocation failed).
template <typename Make>
GameObject* PlaceInFirstFreeSlot(Slot* pool, int count, Make make) {
  Slot* slot = FirstFreeSlot(pool, count);
  if (slot == nullptr) return nullptr;
  *slot = make(slot);
  return *slot;
}

// The frame's whole hundredths of a second, frameSeconds x 100 in double precision truncated:
// a frame of 10 ms or less adds nothing.
int WholeHundredths();

class Explosion : public GameObject {
 public:
  Explosion(Slot* slot, float x, float y);
  void Update(const ActorLists& lists) override;
  void Draw() override;
};

class PlayerShot : public GameObject {
 public:
  PlayerShot(Slot* slot, float playerX, float playerY);
  void Update(const ActorLists& lists) override;
  void Draw() override;
};

class EnemyShot : public GameObject {
 public:
  EnemyShot(Slot* slot, float centreX, float bottomY);
  void Update(const ActorLists& lists) override;
  void Draw() override;
};

class AimedShot : public GameObject {
 public:
  AimedShot(Slot* slot, float startX, float startY, float targetX, float targetY);
  void Update(const ActorLists& lists) override;
  void Draw() override;
};

// An enemy shot's box against the player's box narrowed by 4 at the sides, 6 at the top and
// 2 at the bottom; all comparisons strict.
bool ShotHitsPlayer(const GameObject& shot, const GameObject& player);
