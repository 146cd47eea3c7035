// The smallest game on vu: a screen, a frame routine and a key routine. Escape quits.
// Run it headless for a few frames:  example_hello --headless --frames 120
#include <cstdio>

#include "vu.h"

namespace {

int frames = 0;

// [guide:routines]
void Startup() { vuDraw::Screen(640, 480, 1); }

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frames;
  vuDraw::Present();
}

void OnKey(int key) {
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}
// [/guide:routines]

}  // namespace

// [guide:main]
int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu hello";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  int status = vuSystem::Main(argc, argv, game);
  std::printf("%d frames\n", frames);
  return status;
}
// [/guide:main]
