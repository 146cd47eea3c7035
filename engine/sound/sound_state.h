// vuSound state of the device and of the 70 sound slots: what each slot holds, its copies'
// buffers and settings, its echo and streaming records.
#pragma once
#include <cstdint>

namespace vuSound {

// @addtogroup sound
// @{

inline constexpr int kSoundSlots = 70;  // sound handles 0..69
inline constexpr int kMaxCopies = 10;   // copies a slot can hold at most
inline constexpr int kNameChars = 30;   // the longest sound name kept, in bytes

// @}

// @addtogroup state
// @{

// A PCM format as a WAVE file's format block describes it.
struct PcmFormat {
  uint16_t formatTag = 1;        // 1: PCM
  uint16_t channels = 0;         // 1 mono, 2 stereo
  uint32_t samplesPerSec = 0;    // sample frames per second (Hz)
  uint32_t avgBytesPerSec = 0;   // samplesPerSec x blockAlign
  uint16_t blockAlign = 0;       // bytes of one sample frame, all channels
  uint16_t bitsPerSample = 0;    // bits of one channel's sample (8 or 16)
};

// The streaming record of a slot; streamSize is non-zero only for a streamed sound.
struct StreamRecord {
  uint32_t dataStart = 0;    // file offset of the entry's first sample byte in the pack
  uint32_t loopStart = 0;    // file offset where reading resumes when the data is used up
  uint32_t readPos = 0;      // file offset of the next byte to read
  uint32_t streamSize = 0;   // sample bytes of the entry; non-zero marks a streamed sound
  uint32_t consumed = 0;     // sample bytes read so far, counted from dataStart
  uint32_t regionStart = 0;  // buffer offset where the region written last begins
  uint32_t writeOffset = 0;  // buffer offset where the next region will be written
  uint32_t chunkSize = 0;    // bytes of one refill: 2 seconds of sound
  uint32_t bufferSize = 0;   // bytes of the ring buffer: 4 seconds of sound
  // The play position at a refill that wrapped writeOffset back; 0xFFFFFFFF: none.
  uint32_t regionEnd = 0xFFFFFFFFu;
  uint32_t lastCursor = 0;    // the play position seen at the last refill
  uint8_t endCountdown = 0;   // 0 while data remains; 2 when a play that does not loop ran out
  char streamPath[259] = {};  // the pack file's path when the sound was loaded
  uint8_t silence = 0;        // the sample byte of silence after the end: 128 for 8-bit sound
};

// One slot of the table: a sound held in one to ten copies so it can overlap itself. The
// per-copy arrays are indexed by copy; `buffer` is a mixer buffer handle, 0 for none.
struct SoundObject {
  int loaded = 0;                  // 1 while the slot holds a sound
  int copies = 1;                  // copies held, 0..10; 1 while the slot is free
  char name[kNameChars + 1] = {};  // the name the loader was given, kept to rebuild the sound
  int fromPack = 0;                // 1 when the sound came from a sound pack
  uint32_t baseFrequency = 0;      // the data's sample rate in Hz
  int echoState = -1;              // -1 no echo possible, 0 idle, n the number of the next echo
  int nextCopy = 0;                // the copy the next round-robin play uses
  int lastPlayLooped = 0;          // 1 when the last play looped (a paused copy resumes so)
  float echoTimer = 0.0f;          // milliseconds since the last echo
  int echoLoop = 0;                // 1 when the echoes play looped
  float sweepPos = 0.0f;           // the echo sweep's pan, -30..30
  int sweepDir = 1;                // the sweep's direction, +1 or -1
  StreamRecord stream;             // the streaming record (streamed pack sounds only)
  int buffer[kMaxCopies] = {};     // each copy's mixer buffer, 0 for none
  int32_t volume[kMaxCopies] = {};            // hundredths of a decibel, -10000..0
  int32_t pan[kMaxCopies] = {};               // -10000 (left only) .. 10000 (right only)
  uint32_t frequency[kMaxCopies] = {};        // playback rate in Hz, 100..100000
  uint32_t savedPosition[kMaxCopies] = {};    // where Pause stopped each copy, in bytes
};

// The output device, its format and the rebuild of lost sounds.
struct DeviceState {
  int soundDevice = 0;      // 1 while the output device is open
  int primaryBuffer = 0;    // 1 while the output format is set
  PcmFormat primaryFormat;  // the mixer's output format
  int soundReady = 0;   // 1 once Init made the device; while 0 every operation does nothing
  int restoring = 0;    // 1 while lost sounds are rebuilt into their own slots
  int currentSlot = 0;  // the slot a loader fills during the rebuild
  int beepBuffer = 0;  // the error beep's tone, made at the first beep
};

// The 70 sound slots and the sound pack in use.
struct SlotState {
  SoundObject sounds[kSoundSlots];  // slot n is sound handle n
  char packPath[256] = {};          // the sound pack file in use
};

// @}

}  // namespace vuSound
