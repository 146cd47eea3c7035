// The table of 70 sound slots: loading a sound from a WAVE file beside the executable or from
// an embedded resource into one to ten buffers, releasing it, and the slots' start values.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/device.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave.h"
#include "base/system.h"

namespace vuSound {
namespace {

const char* const kSource = "vuSound::LoadObject";

// The bytes of one sound: the format block and the samples, either read from a file (and
// held here) or pointing into an embedded resource.
struct WaveData {
  std::vector<uint8_t> format;
  std::vector<uint8_t> fileSamples;
  const uint8_t* samples = nullptr;
  uint32_t size = 0;
};

bool FromFile(const char* name, WaveData* out) {
  const std::string path = vuSystem::FindDataFile(name);
  if (ReadWave(path.c_str(), &out->format, &out->fileSamples) != 0) return false;
  out->samples = out->fileSamples.data();
  out->size = static_cast<uint32_t>(out->fileSamples.size());
  return true;
}

// What the English line says about a sound that was found nowhere: the file tried and why it
// did not serve, and that no built-in sound stood in.
std::string SoundCause(const char* name) {
  const std::string path = vuSystem::FindDataFile(name);
  const std::string problem = vuSystem::OpenProblem(path);
  if (!problem.empty())
    return "cannot read '" + std::string(name) + "' (looked in " + path +
           " and the built-in sounds): " + problem;
  return "cannot read '" + std::string(name) + "': " + path +
         " is no WAVE sound the engine reads, and no built-in sound has that name";
}

// A resource is taken as a WAVE file with the plain 44-byte header, no chunk searched: the
// format at byte 20, the sample count at 40, the samples from 44. A resource too short for
// that header, or for the count it gives, counts as no resource rather than being read past
// its end.
bool FromResource(const char* name, WaveData* out) {
  const vuSystem::Resource* r = vuSystem::FindResource(vuSystem::kResourceWave, name);
  if (r == nullptr) r = vuSystem::FindResource(vuSystem::kResourceData, name);
  if (r == nullptr || r->data == nullptr || r->size < 44) return false;
  const uint8_t* d = r->data;
  const uint32_t count = static_cast<uint32_t>(d[40]) | static_cast<uint32_t>(d[41]) << 8 |
                         static_cast<uint32_t>(d[42]) << 16 | static_cast<uint32_t>(d[43]) << 24;
  if (count > r->size - 44) return false;
  out->format.assign(d + 20, d + 36);
  out->format.resize(18, 0);  // the PCM part with an extra count of 0
  out->samples = d + 44;
  out->size = count;
  return true;
}

}  // namespace

int FreeSlot() {
  for (int i = 0; i < kSoundSlots; ++i)
    if (!state.sounds[i].loaded) return i;
  return -1;
}

bool ClaimSlot(const char* source, const char* name, const char* tooLong) {
  if (state.restoring) return true;
  if (std::strlen(name) > kNameChars) {
    vuSystem::ReportError(source, tooLong);
    return false;
  }
  const int free = FreeSlot();
  if (free < 0) {
    vuSystem::ReportError(source, "オブジェクト数が多過ぎます");
    return false;
  }
  state.currentSlot = free;
  return true;
}

void ReleaseCopies(SoundObject& s) {
  Mixer& mixer = DeviceMixer();
  for (int& b : s.buffer) {
    if (b == 0) continue;
    mixer.Stop(b);
    mixer.ReleaseBuffer(b);
    b = 0;
  }
}

int MakeBuffer(const PcmFormat& format, uint32_t bytes, const uint8_t* samples, uint32_t filled) {
  if (!state.soundDevice) return 0;  // released, or lost to a refused format: no buffers
  Mixer& mixer = DeviceMixer();
  int b = mixer.CreateBuffer(format, bytes);
  if (b == 0 || filled == 0) return b;
  uint8_t* part1 = nullptr;
  uint8_t* part2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  if (mixer.Lock(b, 0, filled, &part1, &size1, &part2, &size2)) {
    std::memcpy(part1, samples, size1);
    if (size2 > 0) std::memcpy(part2, samples + size1, size2);
  }
  return b;
}

void SettleCopy(SoundObject& s, int j) {
  Mixer& mixer = DeviceMixer();
  const int b = s.buffer[j];
  if (!state.restoring) {
    s.frequency[j] = mixer.Frequency(b);
    s.baseFrequency = s.frequency[j];
    s.volume[j] = 0;
    s.pan[j] = 0;
  } else {
    mixer.SetVolume(b, s.volume[j]);
    mixer.SetFrequency(b, s.frequency[j]);
    mixer.SetPan(b, s.pan[j]);
  }
}

void SetFree(SoundObject& s) {
  s.loaded = 0;
  s.copies = 1;
  s.nextCopy = 0;
  s.baseFrequency = 0;
  s.name[0] = '\0';
  s.echoState = -1;
  s.fromPack = 0;
  s.stream.streamSize = 0;
  for (int j = 0; j < kMaxCopies; ++j) {
    s.volume[j] = 0;
    s.frequency[j] = 0;
    s.pan[j] = 0;
  }
}

int FillSlot(const char* source, const char* name, int mix, const PcmFormat& format,
             const uint8_t* samples, uint32_t size, int fromPack) {
  const int slot = state.currentSlot;
  if (slot < 0 || slot >= kSoundSlots) return -1;
  SyncOutput();
  SoundObject& s = state.sounds[slot];
  s.copies = mix < 0 ? -mix : mix;
  s.echoState = mix >= 2 ? 0 : -1;
  if (!state.restoring) s.nextCopy = 0;
  for (int j = 0; j < s.copies; ++j) {
    s.buffer[j] = MakeBuffer(format, size, samples, size);
    if (s.buffer[j] == 0) {
      // No half-made sound: the copies made so far go too, and a new slot stays free.
      ReleaseCopies(s);
      if (!state.restoring) SetFree(s);
      vuSystem::ReportError(source, "サウンドバッファが生成できません");
      return -1;
    }
    SettleCopy(s, j);
  }
  s.loaded = 1;
  s.fromPack = fromPack;
  s.stream.streamSize = 0;
  if (!state.restoring) std::memcpy(s.name, name, std::strlen(name) + 1);
  return slot;
}

int LoadObject(const char* name, int mix) {
  if (!state.soundReady) return -1;
  if (name == nullptr) name = "";
  const int64_t copies = mix < 0 ? -static_cast<int64_t>(mix) : mix;
  if (copies > kMaxCopies) {
    vuSystem::ReportError(kSource, "ミックス数が多過ぎます");
    return -1;
  }
  if (!ClaimSlot(kSource, name, "ファイル名またはリソース名が長すぎます")) return -1;
  WaveData data;
  if (!FromFile(name, &data) && !FromResource(name, &data)) {
    vuSystem::ReportErrorBecause(kSource, "WAVEリソースが見つかりません", SoundCause(name));
    return -1;
  }
  PcmFormat format;
  ParseFormatBlock(data.format.data(), data.format.size(), &format);
  return FillSlot(kSource, name, static_cast<int>(mix), format, data.samples, data.size, 0);
}

void ReleaseObject(int handle) {
  if (!state.soundReady || handle < 0 || handle >= kSoundSlots) return;
  SoundObject& s = state.sounds[handle];
  if (!s.loaded) return;
  SyncOutput();
  ReleaseCopies(s);
  s.loaded = 0;
  s.baseFrequency = 0;
  s.name[0] = '\0';
  s.fromPack = 0;
  s.stream.streamSize = 0;
  for (int j = 0; j < kMaxCopies; ++j) {
    s.volume[j] = 0;
    s.frequency[j] = 0;
    s.pan[j] = 0;
  }
  s.copies = 1;
}

void ResetSlots() {
  SyncOutput();
  for (SoundObject& s : state.sounds) {
    ReleaseCopies(s);  // a second start-up must not leave buffers behind
    SetFree(s);
  }
}

}  // namespace vuSound
