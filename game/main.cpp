// ぷにまる シューティング: the program entry hands the game's routines to the engine.
#include <cstdio>

#include "engine/vu.h"
#include "game/scene_machine.h"
#include "game/startup.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  // Installed and started from a menu, the game keeps set.dat and its stage map in the player's
  // folder ($XDG_DATA_HOME/punimaru), never in a system folder; run from a folder, it stays.
  const char* const seeds[] = {"emap.txt"};
  if (vuSystem::EnterPlayerFolder("emap.txt", seeds, 1) < 0)
    std::fprintf(stderr, "punimaru: the player's data folder could not be made; staying here\n");
  vuSystem::Game game;
  game.title = "ぷにまる シューティング";
  game.startup = GameStartup;
  game.frameStep = FrameStep;
  game.onKeyDown = OnKeyDown;
  game.traceFrame = TraceFrame;
  game.startupPictures = kStartupPictures;
  game.startupPictureCount = kStartupPictureCount;
  RegisterGameResources(&game);  // built-in pictures, sounds and the window icon
  return vuSystem::Main(argc, argv, game);
}
