// The frame loop and the clock: a ball that moves at a speed in pixels per second whatever the
// frame rate, a wait slot that makes it blink every half second, and the frame-rate line.
//   example_clock --window
//   example_clock --headless --frames 120 --fps 30
#include <cstdio>

#include "vu.h"

namespace {

float ballX = 0.0f;
int blinks = 0, frames = 0;
bool shown = true;

// [guide:startup]
void Startup() {
  vuDraw::Screen(640, 480, 1);  // the screen, then sound, music, timers, input, fonts, joystick
  vuSystem::SetWait(1, 500);    // wait slot 1 ends 500 ms from now
}
// [/guide:startup]

// [guide:frame]
void Frame() {
  vuSystem::UpdateFrameClock();  // frameSeconds: the seconds the last frame took
  ++frames;
  // Speeds in units per second times frameSeconds: the same motion at 30 or 60 frames a second.
  ballX += 100.0f * vuSystem::state.frameSeconds;
  if (ballX > 640.0f) ballX -= 640.0f;
  if (vuSystem::IsWaitOver(1)) {  // 1 once slot 1's time has come
    vuSystem::SetWait(1, 500);    // arm it again for the next half second
    shown = !shown;
    ++blinks;
  }
  vuDraw::FillRect(0, 0, 640, 480, 0);
  const int x = static_cast<int>(ballX);
  if (shown) vuDraw::FillRect(x, 232, x + 16, 248, static_cast<int>(vuDraw::state.whitePixel));
  vuDraw::ShowFps();  // the frame rate, refreshed every 2 seconds, top left
  vuDraw::Present();  // ends the frame (and waits for the vertical blank)
}
// [/guide:frame]

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu clock";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("%d frames, ball at %d, %d blinks\n", frames, static_cast<int>(ballX), blinks);
  return status;
}
