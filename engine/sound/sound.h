// vuSound: the sound device and mixer, sound objects and WAVE loading, playback, music.
#pragma once
#include <cstdint>

#include "sound/music.h"

namespace vuSound {

struct State : MusicState {};
extern State state;
void ResetState();

int Init();
void Release();
void ResetSlots();  // the start values of every sound slot

// Recording of the mix for the headless runner's --audio-out.
void StartCapture();
void CaptureFrame();  // render the mix up to the virtual clock
bool FinishCapture(const char* fileName);  // writes a 16-bit stereo WAVE file

}  // namespace vuSound
