// vuSound: the sound device and mixer, sound objects and WAVE loading, playback, music.
#pragma once
#include <cstdint>

namespace vuSound {

struct MusicState {
  int musicOpen = 0;  // a piece of music is open
  int musicLoop = 0;
};

struct State : MusicState {};
extern State state;
void ResetState();

int Init();
void Release();
void InitMusic();
// The sequencer's command interface; answers into reply (may be nullptr). 0 on success.
int SendMusicCommand(const char* command, char* reply, int replySize);
void OnMusicNotify();

// Recording of the mix for the headless runner's --audio-out.
void StartCapture();
void CaptureFrame();  // render the mix up to the virtual clock
bool FinishCapture(const char* fileName);  // writes a 16-bit stereo WAVE file

}  // namespace vuSound
