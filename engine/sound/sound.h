// vuSound: the sound device and mixer, sound objects and WAVE loading, playback, sound packs
// and streaming, music.
// Handles are slots 0..69 of state.sounds; -1 means no sound and every operation ignores it.
#pragma once
#include <cstdint>
#include <vector>

#include "sound/music.h"
#include "sound/sound_state.h"

namespace vuSound {

// @addtogroup state
// @{

// The one record of vuSound: the music, the output device and the 70 sound slots.
struct State : MusicState, DeviceState, SlotState {};
extern State state;  // the one vuSound state

// @}

// @cond internal
// Start-up defaults: closes the device, frees every buffer and forgets the capture.
void ResetState();
// @endcond

// ---- device and output format -------------------------------------------------------------

// @addtogroup sound
// @{


// @cond internal
// Starts opening the output device in Init's format while the program goes on (the window is
// made meanwhile); Init then takes the device over, waiting only for what is left of the open.
void PrepareDevice();
// @endcond
int Init();      // 1 with an output device, 0 without (the program then runs silently)
void Release();  // stops and frees every buffer, then closes the device
void Restore();  // opens a new device and rebuilds every loaded sound
// Sets the output format and rebuilds the loaded sounds in it: channels 1/2; rate 8, 11, 22, 44
// (kHz codes) or frames per second; bits 8/16. 1 (also without a device), or 0 after the error
// box for a format the device refuses, the previous format kept.
int SelectFormat(int channels, int rate, int bits);
void PlaySystemSound(const char* file);  // plays a WAVE file to its end, the device released
// @cond internal
void ResetSlots();                       // the start values of every sound slot
// @endcond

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

// @}

// ---- sound packs and streaming ---------------------------------------------------------------

// @addtogroup soundpacks
// @{

// A sound pack holds many WAVE sounds one after another, each under its file name in upper case.
// Errors go to the engine's error box under the operation's name; without a sound device the
// loaders return -1 and the rest 0, silently.

// Makes `file` beside the executable (else in the installed data folder) the pack the loaders
// read; a path longer than 255 bytes leaves no pack named.
void SetPackFile(const char* file);
// Loads the entry `name` (any case) of the pack whole, with |mix| copies as LoadObject: the
// handle, or -1 after the error box (no pack set or readable, no such entry, an entry cut short).
int LoadPack(const char* name, int mix);
// Opens the entry `name` as a stream: a ring of 4 seconds refilled from the pack by Streaming.
// `loopOffset` is the byte in the entry's samples a looping play starts again from (clamped to
// the samples and rounded down to a whole frame). An entry under 5 seconds is loaded whole, as
// LoadPack(name, 1). The handle, or -1 as LoadPack. Play and PlayLoop start it from its beginning.
int LoadStream(const char* name, int loopOffset);
// Refills the rings of the playing streams. The frame loop does not call it: a program that
// streams calls it once per frame, at least every 2 seconds. 1, or 0 after an error box (the
// pack gone or cut short: that stream is stopped, so the box comes once) or without a device.
int Streaming();
// Rewinds the stream `handle` and refills its first 2 seconds (Play does this itself): 1, or 0
// after an error box or for a handle that is not a stream.
int ResetStream(int handle);
// Appends every *.wav file (any case of the extension, in the order of their names) of `folder`
// beside the executable ("" for that folder itself) to the pack `pack` beside it, deleting the
// pack first when `fresh` is non-zero. Files that are not readable WAVE are skipped. Always 1.
int Convert(const char* pack, const char* folder, int fresh);
// Appends the WAVE file `relPath` (beside the executable) to the pack `pack` beside it, named by
// its file name in upper case; an unreadable file or pack appends nothing.
void AppendWave(const char* pack, const char* relPath);

// @}

// ---- recording of the mix (the headless runner's --audio-out) ---------------------------------

// @cond internal

void StartCapture();                            // forgets what was captured and starts anew
void CaptureFrame();                            // render the mix up to the virtual clock
bool FinishCapture(const char* fileName);       // writes a 16-bit stereo WAVE file
const std::vector<int16_t>& CapturedSamples();  // 44100 Hz stereo, interleaved

// @endcond

}  // namespace vuSound
