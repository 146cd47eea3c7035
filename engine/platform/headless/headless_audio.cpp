// The headless audio device: the mix is pulled in blocks up to the virtual clock, the way a
// sound card would have pulled it in real time, and optionally kept for tests.
#include "platform/headless/headless_audio.h"

#include <algorithm>

#include "platform/audio_backend.h"
#include "platform/platform.h"

namespace vuHeadless {
namespace {

constexpr int kBlockFrames = 1024;
// A clock jump longer than this (a test setting the clock far ahead) is skipped rather than
// rendered, so no call renders minutes of sound at once.
constexpr uint64_t kMaxCatchUpSeconds = 60;

struct Audio {
  bool available = true;
  bool open = false;
  bool lost = false;
  vuPlatform::AudioFormat format;
  vuPlatform::AudioFill fill = nullptr;
  uint32_t openClock = 0;  // clock at which frame 0 was due
  uint64_t rendered = 0;   // frames rendered since openClock
  bool keep = false;
  bool rendering = false;  // inside RenderAudio's fill calls
  std::vector<uint8_t> kept;
  uint8_t block[kBlockFrames * 4] = {};
  int systemSounds = 0;
  size_t systemSoundBytes = 0;
  vuPlatform::AudioFormat systemSoundFormat;
};
Audio audio;

void Restart() {
  audio.lost = false;
  audio.openClock = vuPlatform::Milliseconds();
  audio.rendered = 0;
}

}  // namespace

void SetAudioAvailable(bool available) {
  audio.available = available;
  if (!audio.open) return;
  if (!available) {
    RenderAudio();  // what was due before the loss was heard
    audio.lost = true;
  } else if (audio.lost) {
    Restart();
  }
}

bool AudioLost() { return audio.lost; }
void KeepAudio(bool keep) { audio.keep = keep; }
bool RenderingUnheard() { return audio.rendering && !audio.keep; }

std::vector<uint8_t> TakeAudio() {
  std::vector<uint8_t> out;
  out.swap(audio.kept);
  return out;
}

void RenderAudio() {
  if (!audio.open || audio.lost) return;
  int32_t elapsed = static_cast<int32_t>(vuPlatform::Milliseconds() - audio.openClock);
  if (elapsed <= 0) return;  // the clock was set back: wait until it passes again
  uint64_t rate = static_cast<uint64_t>(audio.format.rate);
  uint64_t due = static_cast<uint64_t>(elapsed) * rate / 1000;
  if (due <= audio.rendered) return;
  if (due - audio.rendered > kMaxCatchUpSeconds * rate)
    audio.rendered = due - kMaxCatchUpSeconds * rate;
  int frameBytes = vuPlatform::AudioFrameBytes(audio.format);
  audio.rendering = true;
  while (audio.rendered < due) {
    int frames = static_cast<int>(std::min<uint64_t>(kBlockFrames, due - audio.rendered));
    audio.fill(audio.block, frames);
    audio.rendered += static_cast<uint64_t>(frames);
    if (audio.keep)
      audio.kept.insert(audio.kept.end(), audio.block, audio.block + frames * frameBytes);
  }
  audio.rendering = false;
}

uint64_t RenderedFrames() { return audio.rendered; }
int SystemSoundCount() { return audio.systemSounds; }
size_t LastSystemSoundBytes() { return audio.systemSoundBytes; }
vuPlatform::AudioFormat LastSystemSoundFormat() { return audio.systemSoundFormat; }

}  // namespace vuHeadless

namespace {

using vuHeadless::audio;

bool Open(const vuPlatform::AudioFormat& format, vuPlatform::AudioFill fill) {
  if (!audio.available) return false;
  audio.open = true;
  audio.format = format;
  audio.fill = fill;
  vuHeadless::Restart();
  return true;
}

// Everything due up to the moment of closing is heard, as on a real device.
void Close() {
  vuHeadless::RenderAudio();
  audio.open = false;
  audio.lost = false;
  audio.fill = nullptr;
}

int BufferFrames() { return vuHeadless::kBlockFrames; }

// The simple player is not part of the mix: the sound is recorded, and it has "finished" at
// once, since the virtual clock does not run on its own.
void PlayBlocking(const vuPlatform::AudioFormat& format, const uint8_t*, size_t bytes) {
  audio.systemSounds++;
  audio.systemSoundBytes = bytes;
  audio.systemSoundFormat = format;
}

void Reset() {
  if (audio.open) Close();
  audio = vuHeadless::Audio{};
}

}  // namespace

namespace vuPlatform {
const AudioBackend headlessAudio = {Open,         Close, BufferFrames, vuHeadless::RenderAudio,
                                    PlayBlocking, Reset};
}  // namespace vuPlatform
