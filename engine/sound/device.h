// The engine's side of the output device: the one mixer every sound buffer lives in, the
// rebuild of the slots after a new device or format, and the hooks of the pack loaders.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sound/mixer.h"

namespace vuSound {

Mixer& DeviceMixer();

// Brings the output up to now before a change (the headless device renders in virtual time,
// so a sound started at 120 ms is heard from 120 ms); nothing on a real device.
void SyncOutput();

// Stops and frees the buffers of every loaded slot and sets them to none.
void ReleaseSlotBuffers();
// Loads every loaded slot again into the same slot from the same source.
void RebuildSlots();

// The pack and stream loaders, installed by the code that reads sound packs; the rebuild and
// Play reach them only for slots those loaders filled.
struct PackHooks {
  int (*loadPack)(const char* name, int mix) = nullptr;
  int (*loadStream)(const char* name, int loopOffset) = nullptr;
  int (*resetStream)(int handle) = nullptr;
};
extern PackHooks packHooks;

// Adds the output just mixed to the recording, when one runs.
void CaptureBlock(const uint8_t* out, int frames, int rate, int channels, int bits);
void ResetCapture();
bool CaptureRunning();  // true while the mix is being recorded

// A short tone, 16-bit mono at kToneRate: the error beep and the system's default sound.
inline constexpr int kToneRate = 22050;
size_t ToneBytes();
void MakeTone(uint8_t* out);

}  // namespace vuSound
