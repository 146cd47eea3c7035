// Device life: Init, Release, Restore, SelectFormat, PlaySystemSound, the rebuild loop and
// the error beep. The output device is the platform's audio service pulling DeviceMixer().
#include "sound/device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/wave.h"
#include "base/system.h"

namespace vuSound {

State state;
PackHooks packHooks;

namespace {

Mixer mixer;
vuPlatform::AudioFormat fillFormat;  // the open device's format, fixed while it is open

constexpr PcmFormat kDefaultFormat{1, 2, 44100, 176400, 4, 16};

void Fill(uint8_t* out, int frames) {
  mixer.Mix(out, frames);
  CaptureBlock(out, frames, fillFormat.rate, fillFormat.channels, fillFormat.bits);
}

vuPlatform::AudioFormat ToAudioFormat(const PcmFormat& f) {
  return {static_cast<int>(f.samplesPerSec), f.channels, f.bitsPerSample};
}

bool OpenDevice(const PcmFormat& f) {
  if (!mixer.SetOutput(static_cast<int>(f.samplesPerSec), f.channels, f.bitsPerSample))
    return false;
  mixer.SetMusic(MixMusic);
  fillFormat = ToAudioFormat(f);
  if (!vuPlatform::OpenAudio(fillFormat, Fill)) return false;
  state.soundDevice = 1;
  state.primaryBuffer = 1;
  state.primaryFormat = f;
  return true;
}

// Frees every buffer (the slots must let go of theirs first) and closes the device.
void CloseDevice() {
  vuPlatform::CloseAudio();
  mixer.ReleaseAll();
  state.beepBuffer = 0;
  state.soundDevice = 0;
  state.primaryBuffer = 0;
}

// The error beep: the platform's signal, and the tone through the mix when a device is open.
void Beep() {
  vuPlatform::Beep();
  if (!state.soundReady || !state.soundDevice) return;
  SyncOutput();
  if (state.beepBuffer == 0) {
    const PcmFormat tone{1, 1, kToneRate, kToneRate * 2, 2, 16};
    int handle = mixer.CreateBuffer(tone, static_cast<uint32_t>(ToneBytes()));
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (handle == 0) return;
    if (mixer.Lock(handle, 0, mixer.Size(handle), &part1, &size1, &part2, &size2)) MakeTone(part1);
    state.beepBuffer = handle;
  }
  mixer.Stop(state.beepBuffer);
  mixer.SetPosition(state.beepBuffer, 0);
  mixer.Play(state.beepBuffer, false);
}

uint32_t MapRate(int rate) {
  switch (rate) {
    case 8:
      return 8000;
    case 11:
      return 11025;
    case 22:
      return 22050;
    case 44:
      return 44100;
    default:
      return rate < 0 ? 0 : static_cast<uint32_t>(rate);
  }
}

}  // namespace

Mixer& DeviceMixer() { return mixer; }

void SyncOutput() { vuPlatform::AudioSync(); }

size_t ToneBytes() { return kToneRate * 12 / 100 * 2; }  // 120 ms

// 880 Hz at a third of full scale, faded in and out over 5 ms so it starts without a click.
void MakeTone(uint8_t* out) {
  const int frames = static_cast<int>(ToneBytes() / 2);
  const int fade = kToneRate / 200;
  for (int i = 0; i < frames; ++i) {
    double envelope = std::min(1.0, std::min(i, frames - 1 - i) / static_cast<double>(fade));
    double v = 10000.0 * envelope * std::sin(2.0 * std::numbers::pi * 880.0 * i / kToneRate);
    int16_t sample = static_cast<int16_t>(std::lround(v));
    std::memcpy(out + 2 * i, &sample, 2);
  }
}

void ResetState() {
  vuSystem::SetBeepHandler(nullptr);
  CloseDevice();
  vuPlatform::ResetAudio();
  ResetCapture();
  packHooks = PackHooks{};
  state = State{};
}

void PrepareDevice() { vuPlatform::PrepareAudio(ToAudioFormat(kDefaultFormat)); }

int Init() {
  CloseDevice();
  for (SoundObject& s : state.sounds)
    for (int& b : s.buffer) b = 0;
  if (!OpenDevice(kDefaultFormat)) {
    state.soundReady = 0;
    return 0;
  }
  state.restoring = 0;
  state.soundReady = 1;
  vuSystem::SetBeepHandler(Beep);
  return 1;
}

void ReleaseSlotBuffers() {
  for (SoundObject& s : state.sounds) {
    if (!s.loaded) continue;
    for (int& b : s.buffer) {
      if (b == 0) continue;
      mixer.Stop(b);
      mixer.ReleaseBuffer(b);
      b = 0;
    }
  }
}

void Release() {
  if (!state.soundReady) return;
  SyncOutput();
  ReleaseSlotBuffers();
  CloseDevice();
}

void RebuildSlots() {
  state.restoring = 1;
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    SoundObject& s = state.sounds[slot];
    if (!s.loaded) continue;
    state.currentSlot = slot;
    if (s.stream.streamSize != 0) {
      // A stream reopens its own pack; the pack the program named stays named afterwards, so
      // the pack sounds after it are not read from the stream's pack.
      char named[sizeof state.packPath];
      std::memcpy(named, state.packPath, sizeof named);
      std::memcpy(state.packPath, s.stream.streamPath, sizeof state.packPath - 1);
      state.packPath[sizeof state.packPath - 1] = '\0';
      int loopOffset = static_cast<int>(s.stream.loopStart - s.stream.dataStart);
      if (packHooks.loadStream) packHooks.loadStream(s.name, loopOffset);
      std::memcpy(state.packPath, named, sizeof named);
    } else if (s.fromPack) {
      if (packHooks.loadPack) packHooks.loadPack(s.name, s.copies);
    } else {
      LoadObject(s.name, s.copies);
    }
  }
  state.restoring = 0;
}

void Restore() {
  if (!state.soundReady) return;
  ReleaseSlotBuffers();  // normally already done by Release
  if (!Init()) return;
  RebuildSlots();
}

int SelectFormat(int channels, int rate, int bits) {
  if (!state.soundReady) return 1;
  SyncOutput();
  ReleaseSlotBuffers();
  const uint32_t mapped = MapRate(rate);
  const bool valid = (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                     mapped >= kMinFrequency && mapped <= kMaxFrequency;
  PcmFormat f;
  if (valid) {
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = mapped;
    f.bitsPerSample = static_cast<uint16_t>(bits);
    f.blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    f.avgBytesPerSec = mapped * f.blockAlign;
  }
  // Without an open device there is no primary buffer to take the format.
  const PcmFormat previous = state.primaryFormat;
  const bool wasOpen = state.soundDevice != 0;
  bool accepted = valid && wasOpen && (CloseDevice(), OpenDevice(f));
  if (!accepted) {
    if (wasOpen && !state.soundDevice) OpenDevice(previous);  // keep sounding as before
    vuSystem::ReportError("vuSound::SelectFormat", "再生フォーマットを変更できません");
    return 0;
  }
  RebuildSlots();
  return 1;
}

void PlaySystemSound(const char* file) {
  Release();
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  PcmFormat f;
  bool playable = file && ReadWave(file, &format, &samples) == 0 &&
                  ParseFormatBlock(format.data(), format.size(), &f) && f.formatTag == 1 &&
                  (f.channels == 1 || f.channels == 2) &&
                  (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec > 0;
  if (playable) {
    vuPlatform::PlaySoundBlocking({static_cast<int>(f.samplesPerSec), f.channels, f.bitsPerSample},
                                  samples.data(), samples.size());
  } else {
    // A file that cannot be played gets the system's default sound.
    samples.assign(ToneBytes(), 0);
    MakeTone(samples.data());
    vuPlatform::PlaySoundBlocking({kToneRate, 1, 16}, samples.data(), samples.size());
  }
  Restore();
}

}  // namespace vuSound
