// vuSound state of the device and of the 70 sound slots: what each slot holds, its copies'
// buffers and settings, its echo and streaming records.
#pragma once
#include <cstdint>

namespace vuSound {

inline constexpr int kSoundSlots = 70;
inline constexpr int kMaxCopies = 10;
inline constexpr int kNameChars = 30;

// A PCM format as a WAVE file's format block describes it.
struct PcmFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// The streaming record of a slot; streamSize is non-zero only for a streamed sound.
struct StreamRecord {
  uint32_t dataStart = 0;
  uint32_t loopStart = 0;
  uint32_t readPos = 0;
  uint32_t streamSize = 0;
  uint32_t consumed = 0;
  uint32_t regionStart = 0;
  uint32_t writeOffset = 0;
  uint32_t chunkSize = 0;
  uint32_t bufferSize = 0;
  uint32_t regionEnd = 0xFFFFFFFFu;
  uint32_t lastCursor = 0;
  uint8_t endCountdown = 0;
  char streamPath[259] = {};
};

// One slot of the table: a sound held in one to ten copies so it can overlap itself. The
// per-copy arrays are indexed by copy; `buffer` is a mixer buffer handle, 0 for none.
struct SoundObject {
  int loaded = 0;
  int copies = 1;
  char name[kNameChars + 1] = {};
  int fromPack = 0;
  uint32_t baseFrequency = 0;
  int echoState = -1;
  int nextCopy = 0;
  int lastPlayLooped = 0;
  float echoTimer = 0.0f;
  int echoLoop = 0;
  float sweepPos = 0.0f;
  int sweepDir = 1;
  StreamRecord stream;
  int buffer[kMaxCopies] = {};
  int32_t volume[kMaxCopies] = {};
  int32_t pan[kMaxCopies] = {};
  uint32_t frequency[kMaxCopies] = {};
  uint32_t savedPosition[kMaxCopies] = {};
};

struct DeviceState {
  int soundDevice = 0;      // 1 while the output device is open
  int primaryBuffer = 0;    // 1 while the output format is set
  PcmFormat primaryFormat;  // the mixer's output format
  int soundReady = 0;
  int restoring = 0;
  int currentSlot = 0;
  int beepBuffer = 0;  // the error beep's tone, made at the first beep
};

struct SlotState {
  SoundObject sounds[kSoundSlots];
  char packPath[256] = {};
};

}  // namespace vuSound
