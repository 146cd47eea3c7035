// Player: the cannon at the bottom of the screen, moved by the arrow keys, firing with X.
#pragma once
#include "game/actors.h"

class Player : public GameObject {
 public:
  Player(Slot* slot, float x, float y);
  void Update(const ActorLists& lists) override;
  void Draw() override;
  void Fire(Slot* shots);

  int32_t fireCooldown = 80000;  // a latch: 0 once X has been seen up
};

// The player's key edge states; they outlive the actor, so a key held across a loss still
// reads as held.
struct PlayerKeys {
  int left = 0;
  int right = 0;
  int fire = 0;
};
extern PlayerKeys playerKeys;
