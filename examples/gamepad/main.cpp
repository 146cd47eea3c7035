// A game controller as the game's own keys: the stick and the pad's buttons become the arrow
// keys and X through HoldKey, so the game polls one set of edge states whatever the player
// holds. Button A's level ramps while it is held; the pad may be plugged in at any time.
//   example_gamepad --window
//   example_gamepad --headless --frames 40 --keys examples/gamepad/pad.txt
#include <cstdio>

#include "vu.h"

namespace {

int x = 320, fire = 0, left = 0, right = 0, shots = 0, highestLevel = 0, direction = 5;

void Startup() {
  vuDraw::Screen(640, 480, 1);  // starts the joystick too: both slots calibrated, records clear
  // [guide:rates]
  // Levels ramp in units per second: the stick's axis levels reach 100 in half a second,
  // a button's level in a quarter.
  vuSystem::SetJoystickRates(0, 200.0f, 400.0f);
  // [/guide:rates]
}

// [guide:pad-to-keys]
// Every query reads the controller afresh. Without one (unplugged, or never there) the
// direction is 5 and the buttons read up, so the keys are simply let go.
void PadToKeys() {
  direction = vuSystem::JoyDirection8(0);  // keypad digits: 8 up, 4 left, 6 right, 7 9 1 3
  const bool padLeft = direction == 4 || direction == 7 || direction == 1;
  const bool padRight = direction == 6 || direction == 9 || direction == 3;
  vuSystem::HoldKey(vuPlatform::kVkLeft,
                    padLeft || vuSystem::JoyButtonDown(0, vuPlatform::kPadLeft));
  vuSystem::HoldKey(vuPlatform::kVkRight,
                    padRight || vuSystem::JoyButtonDown(0, vuPlatform::kPadRight));
  vuSystem::HoldKey('X', vuSystem::JoyButtonDown(0, vuPlatform::kPadA) != 0);
}
// [/guide:pad-to-keys]

void Frame() {
  vuSystem::UpdateFrameClock();
  PadToKeys();
  vuSystem::UpdateKey(vuPlatform::kVkLeft, left);
  vuSystem::UpdateKey(vuPlatform::kVkRight, right);
  vuSystem::UpdateKey('X', fire);
  if (left & 1) x -= 4;
  if (right & 1) x += 4;
  if (fire == 1) ++shots;
  // [guide:level]
  // Button 1 (A) as a level 0..100: a charge shot that grows while A is held.
  const int level = vuSystem::JoyButtonLevel(0, vuPlatform::kPadA);
  // [/guide:level]
  if (level > highestLevel) highestLevel = level;
  vuDraw::FillRect(0, 0, 640, 480, 0);
  vuDraw::FillRect(x - 8, 232, x + 8, 248, static_cast<int>(vuDraw::state.whitePixel));
  vuDraw::FillRect(8, 460, 8 + level * 2, 470, static_cast<int>(vuDraw::state.whitePixel));
  vuDraw::DebugTextF(8, 8, "direction %d  shots %d  level %d", direction, shots, level);
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu gamepad";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("x %d, shots %d, highest level %d, last direction %d\n", x, shots, highestLevel,
              direction);
  return status;
}
