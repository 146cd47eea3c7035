// The gamepad: the first controller holds the keys the player and the title menu read, so every
// timing of the keyboard holds for it too; Back goes through the window procedure as Escape.
#include "game/gamepad.h"

#include "engine/vu.h"

namespace {
constexpr int kPad = 0;
constexpr int kTitleScene = 3;
constexpr int kKeyX = 'X';
bool backWasDown = false;
}  // namespace

void PollGamepad(int currentScene) {
  using namespace vuPlatform;
  int dx = 0, dy = 0;
  vuSystem::JoyDirection(kPad, &dx, &dy);
  auto button = [](int b) { return vuSystem::JoyButtonDown(kPad, b) != 0; };
  vuSystem::HoldKey(kVkLeft, dx < 0 || button(kPadLeft));
  vuSystem::HoldKey(kVkRight, dx > 0 || button(kPadRight));
  vuSystem::HoldKey(kVkUp, dy < 0 || button(kPadUp));
  vuSystem::HoldKey(kVkDown, dy > 0 || button(kPadDown));
  // Start selects on the title; in play it would fire, which it is not for.
  vuSystem::HoldKey(kKeyX, button(kPadA) || (currentScene == kTitleScene && button(kPadStart)));
  // Back is a press and release of Escape, handed to the window procedure at once so the
  // title is entered in the same frame as with the key.
  const bool back = button(kPadBack);
  if (back != backWasDown)
    vuSystem::WindowProc(Message{back ? kMsgKeyDown : kMsgKeyUp, kVkEscape, 0});
  backWasDown = back;
}
