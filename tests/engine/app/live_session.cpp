// The game on the real backend with a game controller of its own: SDL's virtual joystick is
// plugged in, pushed and pressed at fixed frames, and the program ends at a fixed frame, so a
// session test can record a live run with keys (from xdotool) and a controller together.
// Usage: live_session END_FRAME [the game's options]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/vu.h"
#include "game/scene_machine.h"
#include "game/startup.h"
#include "resources/resources.h"

namespace {

long endFrame = 0;
long frame = 0;
SDL_Joystick* pad = nullptr;

// Plugs in a controller with the usual layout (two sticks, two triggers, fifteen buttons).
void AttachPad() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = "session test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    std::fprintf(stderr, "live_session: no virtual joystick: %s\n", SDL_GetError());
    return;
  }
  pad = SDL_JoystickOpen(index);
  // A stick never rests exactly at the centre.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -300);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 200);
}

void Press(SDL_GameControllerButton button, bool down) {
  if (pad) SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
}

void Step() {
  ++frame;
  if (frame == 20) AttachPad();
  if (frame == 120) Press(SDL_CONTROLLER_BUTTON_A, true);  // starts the game from the title
  if (frame == 124) Press(SDL_CONTROLLER_BUTTON_A, false);
  if (pad && frame == 520) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  if (frame >= 540 && frame < 600 && frame % 10 == 0) Press(SDL_CONTROLLER_BUTTON_A, true);
  if (frame >= 540 && frame < 600 && frame % 10 == 3) Press(SDL_CONTROLLER_BUTTON_A, false);
  if (pad && frame == 600) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  if (pad && frame == 640) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  FrameStep();
  if (frame == endFrame) vuSystem::ExitProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (endFrame = std::atol(argv[1])) < 1) {
    std::fprintf(stderr, "usage: live_session END_FRAME [OPTION]...\n");
    return 2;
  }
  argv[1] = argv[0];
  vuSystem::Game game;
  game.title = "ぷにまる シューティング";
  game.startup = GameStartup;
  game.frameStep = Step;
  game.onKeyDown = OnKeyDown;
  game.traceFrame = TraceFrame;
  RegisterGameResources(&game);
  const int status = vuSystem::Main(argc - 1, argv + 1, game);
  if (pad) SDL_JoystickClose(pad);
  return status;
}
