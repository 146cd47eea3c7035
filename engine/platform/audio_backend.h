// The two implementations behind audio.h: SDL's audio device and the headless renderer.
// audio.cpp picks one when the device is opened and keeps it until it is closed.
#pragma once
#include "platform/audio.h"

namespace vuPlatform {

struct AudioBackend {
  bool (*open)(const AudioFormat& format, AudioFill fill);
  void (*close)();
  int (*bufferFrames)();
  void (*sync)();
  void (*playBlocking)(const AudioFormat& format, const uint8_t* samples, size_t bytes);
  void (*reset)();
  // The early open (PrepareAudio, DropPreparedAudio); nullptr where opening is immediate.
  void (*prepare)(const AudioFormat& format) = nullptr;
  void (*dropPrepared)() = nullptr;
};

extern const AudioBackend sdlAudio;
// Waits for the sdl backend's early open, which may still be starting or stopping SDL's audio:
// called before any other SDL subsystem starts or stops, since SDL counts them without a lock.
void AwaitSdlAudioOpen();
extern const AudioBackend headlessAudio;

}  // namespace vuPlatform
