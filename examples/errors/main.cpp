// Errors: a picture that is not there, the error box it brings, and a start-up that checks the
// error flag and ends the program cleanly instead of running with a missing picture. With
// --ok the picture's name is one that exists and the game runs on.
//   example_errors --headless --frames 10        (the box is written to standard error)
//   example_errors --ok --headless --frames 10
#include <cstdio>
#include <cstring>
#include <vector>

#include "vu.h"

namespace {

const char* pictureName = "missing.bmp";
int picture = 0, frames = 0;
int results[3] = {};

// [guide:check]
void Startup() {
  vuDraw::Screen(640, 480, 1);  // clears the error flag; sets it itself when the screen fails
  picture = vuDraw::LoadObject(pictureName, 2);  // 0 after the box "vuDraw::LoadObject : ..."
  // Every box raises the error flag until the next Screen. CheckError answers it and, when it
  // is set, shuts the program down: the pump ends and Main returns.
  if (vuSystem::CheckError()) return;
  vuSystem::SetWait(1, 100);
}
// [/guide:check]

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frames;
  // [guide:results]
  // Operations that can fail say so in their result; those that draw nothing on a bad handle
  // say nothing. Wait numbers are 1..10: 11 brings a box and 0.
  if (frames == 1) {
    results[0] = vuSystem::SetWait(11, 100);                          // 0, after the error box
    results[1] = vuDraw::SetObjectColorKey(999, 0) == vuDraw::kDdOk;  // false: a free entry
    results[2] = vuSound::LoadObject("", 1);                          // -1: no such sound
    vuDraw::Draw(0, 0, 12345, 0, 0, 64, 48);  // a bad handle: nothing, silently
  }
  // [/guide:results]
  vuDraw::ClearScreen();
  vuDraw::Draw(0, 0, picture, 0, 0, 8, 8);
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ok") == 0)
      pictureName = "ring.bmp";
    else
      args.push_back(argv[i]);
  }
  vuSystem::Game game;
  game.title = "vu errors";
  game.startup = Startup;
  game.frameStep = Frame;
  const int status = vuSystem::Main(static_cast<int>(args.size()), args.data(), game);
  std::printf("picture %d, %d frames, error raised %d, results %d %d %d\n", picture, frames,
              vuSystem::ErrorRaised(), results[0], results[1], results[2]);
  return status;
}
