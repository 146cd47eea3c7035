// The player's movement, sprite choice, fire latch, background scroll and screen limits.
#include "game/player.h"

#include "engine/vu.h"
#include "game/assets.h"
#include "game/stage.h"

// Turns the keys in playerKeys into movement, a sprite column, shots and the sideways scroll of
// currentGameStage. Update applies the screen limits after moving, so Draw gets a position inside
// the screen.
PlayerKeys playerKeys;

namespace {
constexpr int kKeyX = 'X';
constexpr float kScrollSpeed = 30.0f;  // background pixels per second of movement
}  // namespace

Player::Player(Slot* slot, float px, float py) {
  width = 26;
  height = 24;
  ownerSlot = slot;
  x = px;
  y = py;
  vx = 140.0f;
  frame = 0;
  // Nothing counts this down; only seeing X up clears it, so an X already held when the player
  // appears does not fire.
  fireCooldown = 80000;
}

void Player::Update(const ActorLists& lists) {
  float seconds = vuSystem::state.frameSeconds;
  vuSystem::UpdateKey(vuPlatform::kVkLeft, playerKeys.left);
  vuSystem::UpdateKey(vuPlatform::kVkRight, playerKeys.right);
  vuSystem::UpdateKey(kKeyX, playerKeys.fire);
  // The player only plays in the game scene, whose Stage follows its movement.
  float noStage = 0.0f;
  float& scrollX = currentGameStage ? currentGameStage->scrollX : noStage;

  if (playerKeys.left != 0) {
    x = x - vx * seconds;
    frame = 1;
    scrollX = scrollX - kScrollSpeed * seconds;
  }
  if (playerKeys.right != 0) {
    x = x + vx * seconds;
    frame = 2;
    scrollX = scrollX + kScrollSpeed * seconds;
  }
  if (playerKeys.left == 0 && playerKeys.right == 0) frame = 0;

  // One press gives one attempt: the latch closes even if Fire declines because the shot slot is
  // taken.
  if (playerKeys.fire != 0 && fireCooldown <= 0) {
    Fire(lists.playerShots);
    fireCooldown = 4;
  } else if (playerKeys.fire == 0) {
    fireCooldown = 0;
  }

  // At the edge the scroll added above is taken back, so the background stops with the player: at
  // 0.02 seconds, 0.6 pixels each way.
  if (x < 0) {
    x = 0;
    scrollX = scrollX + kScrollSpeed * seconds;
  }
  if (x + width > 640) {
    x = static_cast<float>(640 - width);
    scrollX = scrollX - kScrollSpeed * seconds;
  }
  if (y < 0) y = 0;
  if (y + height > 480) y = static_cast<float>(480 - height);
}

void Player::Fire(Slot* shots) {
  if (shots == nullptr || shots[0] != nullptr) return;
  vuSound::Play(gameAssets.shotSound, -1);
  shots[0] = new PlayerShot(&shots[0], x, y);
}

void Player::Draw() {
  // Frame 2 is cut from columns 52 to 78.
  vuDraw::Draw(static_cast<int>(x), static_cast<int>(y), gameAssets.charaImage, 26 * frame, 0,
               26 * frame + 26, 24);
}
