// ぷにまる シューティング: the program entry hands the game's routines to the engine.
#include "engine/vu.h"
#include "game/scene_machine.h"
#include "game/startup.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "ぷにまる シューティング";
  game.startup = GameStartup;
  game.frameStep = FrameStep;
  game.onKeyDown = OnKeyDown;
  game.traceFrame = TraceFrame;
  RegisterGameResources(&game);  // built-in pictures, sounds and the window icon
  return vuSystem::Main(argc, argv, game);
}
