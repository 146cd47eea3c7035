// vuSound: the sound device and mixer, sound objects and WAVE loading, playback, music.
// Handles are slots 0..69 of state.sounds; -1 means no sound and every operation ignores it.
#pragma once
#include <cstdint>
#include <vector>

#include "sound/music.h"
#include "sound/sound_state.h"

namespace vuSound {

struct State : MusicState, DeviceState, SlotState {};
extern State state;
// Start-up defaults: closes the device, frees every buffer and forgets the capture.
void ResetState();

// ---- device and output format -------------------------------------------------------------

int Init();      // 1 with an output device, 0 without (the program then runs silently)
void Release();  // stops and frees every buffer, then closes the device
void Restore();  // opens a new device and rebuilds every loaded sound
// channels 1/2; rate 8, 11, 22, 44 (kHz codes) or frames per second; bits 8/16.
int SelectFormat(int channels, int rate, int bits);
void PlaySystemSound(const char* file);  // plays a WAVE file to its end, the device released
void ResetSlots();                       // the start values of every sound slot

// ---- sound objects ----------------------------------------------------------------------------

int LoadObject(const char* name, int mix);  // handle 0..69, or -1
void ReleaseObject(int handle);
// Reads a WAVE file: 0 with its format block and samples, 1 (both empty) when unreadable.
int ReadWave(const char* path, std::vector<uint8_t>* format, std::vector<uint8_t>* samples);

// ---- playback (sel: a copy, -1 round robin / every copy, -2 also starts an echo run) ---------

void Play(int handle, int sel);
void PlayLoop(int handle, int sel);
void Stop(int handle, int sel);
void Pause(int handle, int sel);
uint32_t GetPosition(int handle);            // bytes, copy 0
void SetVolume(int handle, int v, int sel);  // whole decibels
void AddVolume(int handle, int d, int sel);
void ResetVolume(int handle, int sel);
void SetPan(int handle, int v, int sel);
void AddPan(int handle, int d, int sel);
void ResetPan(int handle, int sel);
void PanLeft(int handle, int sel);
void PanRight(int handle, int sel);
void SetFrequency(int handle, int d, int sel);  // baseFrequency + d x 100 Hz
void AddFrequency(int handle, int d, int sel);
void ResetFrequency(int handle, int sel);
void Echo(int handle, int interval, int count, int decay);  // once per frame
void EchoSweep(int handle, int interval, int count, int decay, int speed);

// ---- recording of the mix (the headless runner's --audio-out) ---------------------------------

void StartCapture();
void CaptureFrame();                            // render the mix up to the virtual clock
bool FinishCapture(const char* fileName);       // writes a 16-bit stereo WAVE file
const std::vector<int16_t>& CapturedSamples();  // 44100 Hz stereo, interleaved

}  // namespace vuSound
