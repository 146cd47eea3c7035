// Sound effects and music: a chime loaded with three copies so it can overlap itself, played
// with its volume, pan and pitch changed, an echo, and a MIDI piece played once whose end the
// game notices. Keys: X chime, C echo, Escape quits.
//   example_sound --window
//   example_sound --headless --frames 180 --audio-out sound.wav
#include <cstdio>

#include "vu.h"

namespace {

int chime = -1, frame = 0, musicEndedAt = 0;
bool echoing = false;

// [guide:load]
void Startup() {
  vuDraw::Screen(640, 480, 1);  // also opens the sound device (none: every sound call is silent)
  // Three copies: up to three plays of the chime sound at once. -1 without a sound device,
  // or after the error box for a file that cannot be read.
  chime = vuSound::LoadObject("chime.wav", 3);
  // [/guide:load]
  // [guide:music]
  // A MIDI piece from beside the executable, played once (loop 0); with loop 1 it starts
  // again at its end until StopMusic or EndMusicLoop.
  vuSound::PlayMusic("tune.mid", 0);
  // [/guide:music]
}

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frame;
  // [guide:play]
  // Copy -1: the next copy in turn, so quick repeats overlap instead of cutting each other off.
  if (frame == 10) vuSound::Play(chime, -1);
  if (frame == 20) {
    vuSound::SetPan(chime, -80, -2);       // -2: the copy the next play takes; -100..100
    vuSound::SetVolume(chime, -6, -2);     // decibels, 0 full .. -100
    vuSound::SetFrequency(chime, 40, -2);  // the sound's own rate + 40 x 100 Hz: higher
    vuSound::Play(chime, -1);
  }
  // [/guide:play]
  // [guide:echo]
  // An echo run: Play with -2 starts it, then Echo once every frame: every 120 ms the next
  // copy plays again, 8 dB softer than the one before, 3 echoes in all.
  if (frame == 60) {
    vuSound::ResetPan(chime, -1);
    vuSound::ResetVolume(chime, -1);
    vuSound::ResetFrequency(chime, -1);
    vuSound::Play(chime, -2);
    echoing = true;
  }
  if (echoing) vuSound::Echo(chime, 120, 3, 8);
  // [/guide:echo]
  // [guide:music-end]
  // A piece played once is closed at its end: musicOpen falls back to 0.
  if (musicEndedAt == 0 && frame > 1 && vuSound::state.musicOpen == 0) musicEndedAt = frame;
  // [/guide:music-end]
  vuDraw::ClearScreen();
  vuDraw::DebugTextF(8, 8, "chime %d, music %s", chime,
                     vuSound::state.musicOpen ? "playing" : "ended");
  vuDraw::Present();
}

void OnKey(int key) {
  if (key == 'X') vuSound::Play(chime, -1);
  if (key == 'C') vuSound::Play(chime, -2);
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu sound";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("chime %d with %d copies, music ended at frame %d\n", chime,
              chime >= 0 ? vuSound::state.sounds[chime].copies : 0, musicEndedAt);
  return status;
}
