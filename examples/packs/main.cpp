// Packs: pictures from an image pack and sounds from a sound pack, both made at build time by
// vupack from the folders images/images and sounds/sounds, and a sound streamed from its pack.
// Escape quits.
//   example_packs --window
//   example_packs --headless --frames 120 --audio-out packs.wav
#include <cstdio>

#include "vu.h"

namespace {

int ring = 0, star = 0, chime = -1, waves = -1;

// [guide:load]
void Startup() {
  vuDraw::Screen(640, 480, 1);
  // The image loaders read the pack whose path MakeExePath answered last: name it first.
  vuSystem::MakeExePath("images.pak");
  ring = vuDraw::LoadPack("ring.bmp", 2);  // names in any case; 0 after the error box
  star = vuDraw::LoadPack("STAR.BMP", 2);
  // The sound loaders read the pack SetPackFile chose, until another is chosen.
  vuSound::SetPackFile("sounds.pak");
  chime = vuSound::LoadPack("chime.wav", 2);  // whole, two copies; -1 after the error box
  // [/guide:load]
  // [guide:stream]
  // A long sound is streamed: a ring of 4 seconds refilled from the pack. A loop plays again
  // from byte 0 of its samples.
  waves = vuSound::LoadStream("waves.wav", 0);
  vuSound::PlayLoop(waves, 0);
  // [/guide:stream]
}

void Frame() {
  vuSystem::UpdateFrameClock();
  // [guide:streaming]
  // Once every frame while a stream plays: Streaming refills what has been played.
  vuSound::Streaming();
  // [/guide:streaming]
  vuDraw::ClearScreen();
  vuDraw::Draw(100, 200, ring, 0, 0, 64, 48);
  vuDraw::Draw(300, 208, star, 0, 0, 32, 32);
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu packs";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == 'X') vuSound::Play(chime, -1);
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("pictures %d %d, sounds %d %d\n", ring, star, chime, waves);
  return status;
}
