// Keys, their edge states and the mouse buttons: the arrow keys move a square, X fires on its
// press edge only, Z counts when it is let go (PushedKey) and the key routine sees every press.
// Escape quits.
//   example_input --window
//   example_input --headless --frames 40 --keys examples/input/keys.txt
#include <cstdio>

#include "vu.h"

namespace {

int x = 320, y = 240;
int shots = 0, pushes = 0, presses = 0;

// [guide:edge-states]
// One edge state per key the game polls, stepped once a frame by UpdateKey:
// 1 just pressed, 3 held, 2 just released, 0 up. Bit 0 set means "down now".
int left = 0, right = 0, up = 0, down = 0, fire = 0;

void ReadKeys() {
  vuSystem::UpdateKey(vuPlatform::kVkLeft, left);
  vuSystem::UpdateKey(vuPlatform::kVkRight, right);
  vuSystem::UpdateKey(vuPlatform::kVkUp, up);
  vuSystem::UpdateKey(vuPlatform::kVkDown, down);
  vuSystem::UpdateKey('X', fire);  // letters and digits are their ASCII capitals
}
// [/guide:edge-states]

void Frame() {
  vuSystem::UpdateFrameClock();
  ReadKeys();
  // [guide:use-edges]
  if (left & 1) x -= 4;  // held: moves every frame
  if (right & 1) x += 4;
  if (up & 1) y -= 4;
  if (down & 1) y += 4;
  if (fire == 1) ++shots;  // just pressed: once per press, however long it is held
  // PushedKey answers a code once, when it is let go (1 and 2 are the mouse buttons).
  if (vuSystem::PushedKey('Z', vuPlatform::kVkLButton, 0) != 0) ++pushes;
  // [/guide:use-edges]
  vuDraw::FillRect(0, 0, 640, 480, 0);
  vuDraw::FillRect(x - 8, y - 8, x + 8, y + 8, static_cast<int>(vuDraw::state.whitePixel));
  // [guide:mouse]
  // The window procedure records the mouse buttons: 1 left, 2 right, 0 none.
  const int button = vuSystem::state.buttonHeld;
  vuDraw::DebugTextF(8, 8, "shots %d  Z %d  mouse button %d", shots, pushes, button);
  // [/guide:mouse]
  vuDraw::Present();
}

// [guide:key-routine]
// The key routine runs for every key pressed (auto-repeat included), after the engine has
// recorded it; it suits one-off commands rather than movement.
void OnKey(int key) {
  ++presses;
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}
// [/guide:key-routine]

// [guide:trace]
// One line of JSON a frame for the runner's --trace FILE: what a test or a replay compares.
void Trace(FILE* out, int frame) {
  std::fprintf(out, "{\"frame\":%d,\"x\":%d,\"y\":%d,\"shots\":%d}\n", frame, x, y, shots);
}
// [/guide:trace]

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu input";
  game.startup = [] { vuDraw::Screen(640, 480, 1); };
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  game.traceFrame = Trace;
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("x %d y %d, shots %d, Z %d, presses %d\n", x, y, shots, pushes, presses);
  return status;
}
