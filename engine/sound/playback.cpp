// Playback of loaded sounds: play, stop and pause on a copy or round robin, volume, pan and
// frequency in the engine's units (whole decibels and steps of 100 Hz, stored in hundredths of
// a decibel and Hz), and the echo runs stepped once per frame by the caller.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "sound/device.h"
#include "sound/sound.h"
#include "base/system.h"

namespace vuSound {
namespace {

constexpr int32_t kMaxPan = 10000;

// The slot of a handle the operations may act on, or none.
SoundObject* Slot(int handle) {
  if (!state.soundReady || handle < 0 || handle >= kSoundSlots) return nullptr;
  SyncOutput();
  return &state.sounds[handle];
}

int32_t Clamp(int64_t v, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, low, high));
}

void AdvanceNextCopy(SoundObject& s) {
  // Reset also when copies is 0, so the index never walks past the ten copies.
  if (++s.nextCopy >= s.copies) s.nextCopy = 0;
}

// The copies a volume, pan or frequency operation reaches: one copy, the next round-robin
// copy for -2, every copy for any other negative selector.
template <typename Apply>
void ForSettingCopies(SoundObject& s, int sel, Apply apply) {
  if (sel >= 0 || sel == -2) {
    const int j = sel >= 0 ? sel : s.nextCopy;
    if (j < kMaxCopies && s.buffer[j] != 0) apply(j);
    return;
  }
  for (int j = 0; j < s.copies && j < kMaxCopies; ++j)
    if (s.buffer[j] != 0) apply(j);
}

// The copies Stop and Pause reach: one copy, or every copy for any negative selector.
template <typename Apply>
void ForStopCopies(SoundObject& s, int sel, Apply apply) {
  if (sel >= 0) {
    if (sel < kMaxCopies && s.buffer[sel] != 0) apply(sel);
    return;
  }
  for (int j = 0; j < s.copies && j < kMaxCopies; ++j)
    if (s.buffer[j] != 0) apply(j);
}

void ApplyVolume(SoundObject& s, int j, int64_t v) {
  s.volume[j] = Clamp(v, kSilentVolume, 0);
  DeviceMixer().SetVolume(s.buffer[j], s.volume[j]);
}

void ApplyPan(SoundObject& s, int j, int64_t v) {
  s.pan[j] = Clamp(v, -kMaxPan, kMaxPan);
  DeviceMixer().SetPan(s.buffer[j], s.pan[j]);
}

void ApplyFrequency(SoundObject& s, int j, int64_t hz) {
  s.frequency[j] = static_cast<uint32_t>(Clamp(hz, kMinFrequency, kMaxFrequency));
  DeviceMixer().SetFrequency(s.buffer[j], s.frequency[j]);
}

void StartEchoRun(int handle, SoundObject& s, bool looping) {
  ResetFrequency(handle, -1);
  ResetPan(handle, -1);
  ResetVolume(handle, -1);
  s.echoState = 1;
  s.echoTimer = 0.0f;
  s.echoLoop = looping ? 1 : 0;
  s.sweepPos = static_cast<float>(s.pan[std::min(s.nextCopy, kMaxCopies - 1)]);
  s.sweepDir = (vuSystem::Rand() % 2) * 2 - 1;
}

void Start(int handle, int sel, bool looping) {
  SoundObject* s = Slot(handle);
  if (s == nullptr) return;
  if (sel == -2 && s->echoState >= 0) StartEchoRun(handle, *s, looping);
  const int j = sel >= 0 ? sel : s->nextCopy;
  const bool streamed = s->stream.streamSize != 0;
  if (j < kMaxCopies && s->buffer[j] != 0) {
    Mixer& mixer = DeviceMixer();
    const int b = s->buffer[j];
    mixer.Stop(b);
    if (!looping) mixer.SetPosition(b, 0);
    // A stream's buffer is a ring that is refilled while it plays, so it always loops.
    if (streamed && packHooks.resetStream) packHooks.resetStream(handle);
    if (looping) mixer.SetPosition(b, 0);
    mixer.Play(b, looping || streamed);
  }
  if (sel < 0) AdvanceNextCopy(*s);
  s->lastPlayLooped = looping ? 1 : 0;
}

// One echo step; the sweep, when asked for, moves the next copy's pan first.
void EchoStep(int handle, int interval, int count, int decay, bool sweep, int speed) {
  SoundObject* s = Slot(handle);
  if (s == nullptr || s->echoState < 1 || count < 1) return;
  const float frame = vuSystem::state.frameSeconds;
  s->echoTimer += frame * 1000;
  if (static_cast<float>(interval) > s->echoTimer) return;
  s->echoTimer = 0.0f;
  if (sweep) {
    s->sweepPos += static_cast<float>(s->sweepDir) * frame * 100 * static_cast<float>(speed);
    if (s->sweepPos < -30) {
      s->sweepPos = -30;
      s->sweepDir = -s->sweepDir;
    }
    if (s->sweepPos > 30) {
      s->sweepPos = 30;
      s->sweepDir = -s->sweepDir;
    }
    SetPan(handle, static_cast<int>(s->sweepPos), -2);
  }
  const int64_t attenuation = static_cast<int64_t>(s->echoState) * decay;
  SetVolume(handle, static_cast<int>(std::clamp<int64_t>(-attenuation, INT_MIN, INT_MAX)), -2);
  if (s->echoLoop)
    PlayLoop(handle, -3);
  else
    Play(handle, -3);
  if (++s->echoState > count) s->echoState = 0;
}

}  // namespace

void Play(int handle, int sel) { Start(handle, sel, false); }
void PlayLoop(int handle, int sel) { Start(handle, sel, true); }

void Stop(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s == nullptr) return;
  if (sel < 0 && s->echoState >= 0) s->echoState = 0;
  Mixer& mixer = DeviceMixer();
  ForStopCopies(*s, sel, [&](int j) {
    mixer.Stop(s->buffer[j]);
    mixer.SetPosition(s->buffer[j], 0);
  });
}

void Pause(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s == nullptr) return;
  Mixer& mixer = DeviceMixer();
  const bool looping = s->lastPlayLooped || s->stream.streamSize != 0;
  ForStopCopies(*s, sel, [&](int j) {
    const int b = s->buffer[j];
    if (mixer.Playing(b)) {
      s->savedPosition[j] = mixer.Position(b);
      mixer.Stop(b);
    } else {
      mixer.SetPosition(b, s->savedPosition[j]);
      mixer.Play(b, looping);
    }
  });
}

uint32_t GetPosition(int handle) {
  SoundObject* s = Slot(handle);
  if (s == nullptr || s->buffer[0] == 0) return 0;
  return DeviceMixer().Position(s->buffer[0]);
}

void SetVolume(int handle, int v, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyVolume(*s, j, int64_t{v} * 100); });
}

void AddVolume(int handle, int d, int sel) {
  SoundObject* s = Slot(handle);
  if (s)
    ForSettingCopies(*s, sel, [&](int j) { ApplyVolume(*s, j, s->volume[j] + int64_t{d} * 100); });
}

void ResetVolume(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyVolume(*s, j, 0); });
}

void SetPan(int handle, int v, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyPan(*s, j, int64_t{v} * 100); });
}

void AddPan(int handle, int d, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyPan(*s, j, s->pan[j] + int64_t{d} * 100); });
}

void ResetPan(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyPan(*s, j, 0); });
}

void PanLeft(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyPan(*s, j, -kMaxPan); });
}

void PanRight(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyPan(*s, j, kMaxPan); });
}

void SetFrequency(int handle, int d, int sel) {
  SoundObject* s = Slot(handle);
  if (s) {
    ForSettingCopies(*s, sel, [&](int j) {
      ApplyFrequency(*s, j, int64_t{s->baseFrequency} + int64_t{d} * 100);
    });
  }
}

void AddFrequency(int handle, int d, int sel) {
  SoundObject* s = Slot(handle);
  if (s) {
    ForSettingCopies(*s, sel, [&](int j) {
      ApplyFrequency(*s, j, int64_t{s->frequency[j]} + int64_t{d} * 100);
    });
  }
}

void ResetFrequency(int handle, int sel) {
  SoundObject* s = Slot(handle);
  if (s) ForSettingCopies(*s, sel, [&](int j) { ApplyFrequency(*s, j, s->baseFrequency); });
}

void Echo(int handle, int interval, int count, int decay) {
  EchoStep(handle, interval, count, decay, false, 0);
}

void EchoSweep(int handle, int interval, int count, int decay, int speed) {
  EchoStep(handle, interval, count, decay, true, speed);
}

}  // namespace vuSound
