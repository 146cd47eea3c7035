// A tour of what a game does most: it loads a picture and draws it, plays a sound when a key is
// pressed, plays a piece of music, and writes text. Its files (data/) are copied beside the
// executable by the build.  example_tour --window   (X plays the chime, Escape quits)
#include <cstdio>

#include "vu.h"

namespace {

int ring = 0;    // the picture's draw object; 0 is no picture
int chime = -1;  // the sound object; -1 is no sound
int frames = 0;

// [guide:load]
void Startup() {
  vuDraw::Screen(640, 480, 1);
  // Pictures and sounds are read from beside the executable. A picture that cannot be read
  // gives 0 after the engine's error box; a sound, -1 (and none at all without a sound device).
  ring = vuDraw::LoadObject("ring.bmp", 2);     // 2: the surface where the device prefers
  chime = vuSound::LoadObject("chime.wav", 1);  // 1: one copy plays at a time
  vuSound::PlayMusic("tune.mid", 1);            // 1: the piece starts again at its end
}
// [/guide:load]

// [guide:frame]
void Frame() {
  vuSystem::UpdateFrameClock();
  ++frames;
  vuDraw::FillRect(0, 0, 640, 480, 0);
  // The ring walks across the screen; black is its transparent colour.
  const int x = (frames * 4) % 704 - 64;
  vuDraw::Draw(x, 200, ring, 0, 0, 64, 48);
  // Text is CP932 (write Japanese in UTF-8 source compiled with -fexec-charset=CP932).
  vuDraw::CreateFont(1, 24, 0, 0, 0, 0);  // Gothic, 24 pixels high
  vuDraw::SetTextColors(0xFFFFFF, 0, 1);  // white text on a transparent background
  vuDraw::PutText(16, 16, "X: chime    Escape: quit");
  vuDraw::DeleteFont();
  vuDraw::Present();
}
// [/guide:frame]

// [guide:key]
void OnKey(int key) {
  if (key == 'X') vuSound::Play(chime, -1);  // -1: the copies in turn; -1 as handle: nothing
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}
// [/guide:key]

}  // namespace

// [guide:main]
int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu tour";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("picture %s, sound %s, %d frames\n", ring > 0 ? "loaded" : "missing",
              chime >= 0 ? "loaded" : "missing", frames);
  return status;
}
// [/guide:main]
