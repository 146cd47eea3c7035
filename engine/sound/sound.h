// vuSound: the sound device and mixer, sound objects and WAVE loading, playback, music.
// Handles are slots 0..69 of state.sounds; -1 means no sound and every operation ignores it.
#pragma once
#include <cstdint>
#include <vector>

#include "sound/music.h"
#include "sound/sound_state.h"

namespace vuSound {

struct State : MusicState, DeviceState, SlotState {};
extern State state;  // the one vuSound state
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

// Loads the WAVE `name` (beside the executable, else the installed data folder, else the
// built-in resource) with `mix` copies that can sound at once (1..10; a negative count is its
// size): the handle 0..69, or -1 without a sound device, and -1 after the engine's error box for
// too many copies, a name of more than 30 bytes, a full table or an unreadable sound.
int LoadObject(const char* name, int mix);
void ReleaseObject(int handle);  // stops and frees the sound; -1 or a bad handle: nothing
// Reads a WAVE file: 0 with its format block and samples, 1 (both empty) when unreadable.
int ReadWave(const char* path, std::vector<uint8_t>* format, std::vector<uint8_t>* samples);

// ---- playback (sel: a copy, -1 round robin / every copy, -2 also starts an echo run) ---------
// A handle of -1, outside 0..69 or of an empty slot, a copy the sound lacks, and every call
// without a sound device do nothing (GetPosition gives 0). Values are clamped to their range.

void Play(int handle, int sel);      // from the start, once: copy sel, or the next copy in turn
void PlayLoop(int handle, int sel);  // as Play, over and over until stopped
void Stop(int handle, int sel);      // stops copy sel (any negative sel: every copy), rewound
// Pauses a playing copy where it is, or resumes a paused one (any negative sel: every copy).
void Pause(int handle, int sel);
uint32_t GetPosition(int handle);            // bytes played of copy 0
// Volume in whole decibels, 0 (full) down to -100; sel: a copy, -2 the next in turn, other
// negatives every copy (the same for pan and frequency).
void SetVolume(int handle, int v, int sel);
void AddVolume(int handle, int d, int sel);  // the volume plus d decibels
void ResetVolume(int handle, int sel);       // full volume
void SetPan(int handle, int v, int sel);     // -100 (left) .. 0 (centre) .. 100 (right)
void AddPan(int handle, int d, int sel);     // the pan plus d
void ResetPan(int handle, int sel);          // centre
void PanLeft(int handle, int sel);           // all the way left
void PanRight(int handle, int sel);          // all the way right
void SetFrequency(int handle, int d, int sel);  // baseFrequency + d x 100 Hz (100..100000 Hz)
void AddFrequency(int handle, int d, int sel);  // the frequency plus d x 100 Hz
void ResetFrequency(int handle, int sel);       // the sound's own frequency
// Once per frame after Play(handle, -2): every `interval` ms the next copy plays again, `decay`
// decibels softer than the echo before, `count` echoes in all; a count below 1 does nothing.
void Echo(int handle, int interval, int count, int decay);
// As Echo, the echoes' pan sweeping between -30 and 30 at `speed`.
void EchoSweep(int handle, int interval, int count, int decay, int speed);

// ---- recording of the mix (the headless runner's --audio-out) ---------------------------------

void StartCapture();                            // forgets what was captured and starts anew
void CaptureFrame();                            // render the mix up to the virtual clock
bool FinishCapture(const char* fileName);       // writes a 16-bit stereo WAVE file
const std::vector<int16_t>& CapturedSamples();  // 44100 Hz stereo, interleaved

}  // namespace vuSound
