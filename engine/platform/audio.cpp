// Audio output front: remembers which backend opened the device, so closing and syncing go
// to the same one even if the program switched backends meanwhile.
#include "platform/audio.h"

#include "platform/audio_backend.h"
#include "platform/platform.h"

namespace vuPlatform {
namespace {

const AudioBackend* openBackend = nullptr;  // the backend holding the device, or none
AudioFormat openFormat;

const AudioBackend& Chosen() { return *Current().audio; }

bool ValidFormat(const AudioFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate > 0;
}

}  // namespace

void PrepareAudio(const AudioFormat& format) {
  if (openBackend != nullptr || !ValidFormat(format)) return;
  if (Chosen().prepare) Chosen().prepare(format);
}

void DropPreparedAudio() {
  if (Chosen().dropPrepared) Chosen().dropPrepared();
}

bool OpenAudio(const AudioFormat& format, AudioFill fill) {
  CloseAudio();
  if (!ValidFormat(format) || fill == nullptr) return false;
  const AudioBackend& backend = Chosen();
  if (!backend.open(format, fill)) return false;
  openBackend = &backend;
  openFormat = format;
  return true;
}

void CloseAudio() {
  if (openBackend == nullptr) return;
  openBackend->close();
  openBackend = nullptr;
}

bool AudioIsOpen() { return openBackend != nullptr; }
AudioFormat OpenAudioFormat() { return openFormat; }
int AudioBufferFrames() { return openBackend ? openBackend->bufferFrames() : 0; }

void AudioSync() {
  if (openBackend) openBackend->sync();
}

void PlaySoundBlocking(const AudioFormat& format, const uint8_t* samples, size_t bytes) {
  if (!ValidFormat(format) || samples == nullptr) return;
  Chosen().playBlocking(format, samples, bytes);
}

void ResetAudio() {
  CloseAudio();
  openFormat = AudioFormat{};
  headlessAudio.reset();
  sdlAudio.reset();
}

}  // namespace vuPlatform
