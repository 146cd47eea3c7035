// Streamed pack sounds: a ring of 4 seconds held in one buffer and refilled 2 seconds at a time
// from the pack file while it plays. The program calls Streaming once per frame; the pack is
// opened and closed at every refill, so no file stays open between frames.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/system.h"
#include "sound/device.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave.h"

namespace vuSound {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// Reads `bytes` bytes of the pack at `offset` into the ring at `at` (in two parts when the
// region wraps past the ring's end); false when they are not all there.
bool ReadIntoRing(Source& src, uint64_t offset, int buffer, uint32_t at, uint32_t bytes) {
  uint8_t* part1 = nullptr;
  uint8_t* part2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  if (!DeviceMixer().Lock(buffer, at, bytes, &part1, &size1, &part2, &size2))
    return offset <= src.size && bytes <= src.size - offset;  // no buffer: the bytes must be there
  return src.Read(offset, part1, size1) && (size2 == 0 || src.Read(offset + size1, part2, size2));
}

void FillSilence(const StreamRecord& r, int buffer, uint32_t at, uint32_t bytes) {
  uint8_t* part1 = nullptr;
  uint8_t* part2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  if (!DeviceMixer().Lock(buffer, at, bytes, &part1, &size1, &part2, &size2)) return;
  std::memset(part1, r.silence, size1);
  if (size2 > 0) std::memset(part2, r.silence, size2);
}

// A refill is due once the play position has entered the region written last.
bool Due(const StreamRecord& r, uint32_t p) {
  if (r.regionEnd == kNone) return p >= r.regionStart || p < r.lastCursor;
  if (r.regionStart < r.regionEnd) return r.regionStart <= p && p < r.regionEnd;
  return p >= r.regionStart;
}

// The bytes of the next refill: a chunk, or what is left; when a chunk would leave less than a
// chunk behind, the last two refills share what is left.
uint32_t NextRefill(const StreamRecord& r) {
  uint32_t n = r.chunkSize;
  const uint32_t left = r.streamSize - r.consumed;
  if (n > left) return left;
  if (left - n < n) return left / 2;
  return n;
}

// One refill of slot `handle`; false after an error box, when the slots after it wait.
bool Refill(int handle, SoundObject& s, uint32_t p) {
  StreamRecord& r = s.stream;
  const int buffer = s.buffer[0];
  r.lastCursor = p;
  if (r.endCountdown > 0 && --r.endCountdown == 0) {
    Stop(handle, -1);
    return true;
  }
  uint32_t n = r.chunkSize;
  if (r.endCountdown == 1) {
    // The data has run out: a whole chunk of silence, nothing read. Reading the loop part here
    // could run out again and set the countdown anew, and the sound would never stop.
    FillSilence(r, buffer, r.writeOffset, n);
  } else {
    FileSource src(r.streamPath);
    if (!src.ok()) {
      vuSystem::ReportErrorBecause("vuSound::Streaming", "パックファイル名が指定されていません",
                                   PackOpenCause(r.streamPath, s.name));
      return false;
    }
    n = NextRefill(r);
    if (!ReadIntoRing(src, r.readPos, buffer, r.writeOffset, n)) {
      vuSystem::ReportErrorBecause("vuSound::Streaming", "ストリーミング再生できません",
                                   "cannot read the next part of '" + std::string(s.name) +
                                       "' from the pack " + r.streamPath +
                                       ": the file ends early or cannot be read");
      return false;
    }
    r.readPos += n;
    r.consumed += n;
    if (r.consumed >= r.streamSize) {
      r.readPos = r.loopStart;
      r.consumed = r.loopStart - r.dataStart;
      if (!s.lastPlayLooped) r.endCountdown = 2;
    }
  }
  r.regionEnd = r.writeOffset < r.regionStart ? p : kNone;
  r.regionStart = r.writeOffset;
  if (r.regionStart >= r.bufferSize) r.regionStart -= r.bufferSize;
  r.writeOffset += n;
  if (r.writeOffset >= r.bufferSize) r.writeOffset -= r.bufferSize;
  return true;
}

// The loop offset inside the samples, on the first byte of a sample frame.
uint32_t LoopOffset(int loopOffset, uint32_t dataSize, uint16_t blockAlign) {
  const uint32_t align = std::max<uint32_t>(blockAlign, 1);
  uint32_t offset = loopOffset < 0 ? 0 : static_cast<uint32_t>(loopOffset);
  offset = std::min(offset, dataSize - 1);
  return offset - offset % align;
}

}  // namespace

int LoadStream(const char* name, int loopOffset) {
  const char* const source = "vuSound::LoadStream";
  InstallPackHooks();
  if (!state.soundReady) return -1;
  if (name == nullptr) name = "";
  if (!ClaimSlot(source, name, "ファイル名が長すぎます")) return -1;
  const int slot = state.currentSlot;
  if (slot < 0 || slot >= kSoundSlots) return -1;
  std::string path = state.packPath;
  PcmFormat f;
  pack::Entry e;
  std::vector<uint8_t> first;
  bool whole = false;
  {
    FileSource src(path.c_str());
    if (!FindPackEntry(source, src, src.ok(), path.c_str(), name, &e)) return -1;
    std::vector<uint8_t> format(e.formatSize);
    src.Read(e.formatPos, format.data(), format.size());
    ParseFormatBlock(format.data(), format.size(), &f);
    // Shorter than five seconds: the whole sound in one buffer is cheaper than a ring; it is
    // loaded below, once this file is closed.
    whole = f.avgBytesPerSec == 0 || e.dataSize / f.avgBytesPerSec < 5;
    if (!whole && e.end > kNone) {  // offsets past 4 GiB do not fit the stream record
      vuSystem::ReportError(source, "WAVEファイルを読み込めません");
      return -1;
    }
    const uint64_t ring = uint64_t{f.avgBytesPerSec} * 4;
    if (!whole && ring <= kNone) {
      first.resize(ring / 2);
      src.Read(e.dataPos, first.data(), first.size());  // inside the entry: 2 s of at least 5
    }
  }
  if (whole) return LoadPack(name, 1);
  SyncOutput();
  SoundObject& s = state.sounds[slot];
  const uint64_t ring = uint64_t{f.avgBytesPerSec} * 4;
  const int buffer = ring <= kNone ? MakeBuffer(f, static_cast<uint32_t>(ring), first.data(),
                                                static_cast<uint32_t>(first.size()))
                                   : 0;
  if (buffer == 0) {
    if (!state.restoring) SetFree(s);
    vuSystem::ReportError(source, "サウンドバッファが生成できません");
    return -1;
  }
  StreamRecord& r = s.stream;
  r.bufferSize = static_cast<uint32_t>(ring);
  r.chunkSize = r.bufferSize / 2;
  r.regionStart = 0;
  r.writeOffset = r.chunkSize;
  r.dataStart = static_cast<uint32_t>(e.dataPos);
  r.loopStart = r.dataStart + LoopOffset(loopOffset, e.dataSize, f.blockAlign);
  r.readPos = r.dataStart + r.chunkSize;
  r.streamSize = e.dataSize;
  r.consumed = r.chunkSize;
  r.regionEnd = kNone;
  r.lastCursor = 0;
  r.endCountdown = 0;
  r.silence = f.bitsPerSample == 8 ? 128 : 0;  // unsigned 8-bit samples rest at 128
  std::snprintf(r.streamPath, sizeof r.streamPath, "%s", path.c_str());
  s.copies = 1;
  s.echoState = -1;
  if (!state.restoring) s.nextCopy = 0;
  s.buffer[0] = buffer;
  SettleCopy(s, 0);
  s.loaded = 1;
  s.fromPack = 1;
  if (!state.restoring) std::memcpy(s.name, name, std::strlen(name) + 1);
  return slot;
}

int Streaming() {
  if (!state.soundReady) return 0;
  SyncOutput();
  Mixer& mixer = DeviceMixer();
  for (int i = 0; i < kSoundSlots; ++i) {
    SoundObject& s = state.sounds[i];
    if (s.stream.streamSize == 0 || s.buffer[0] == 0 || !mixer.Playing(s.buffer[0])) continue;
    const uint32_t p = mixer.Position(s.buffer[0]);
    if (!Due(s.stream, p)) continue;
    if (!Refill(i, s, p)) return 0;
  }
  return 1;
}

int ResetStream(int handle) {
  const char* const source = "vuSound::ResetStream";
  if (!state.soundReady || handle < 0 || handle >= kSoundSlots) return 0;
  SoundObject& s = state.sounds[handle];
  StreamRecord& r = s.stream;
  if (r.streamSize == 0) return 0;
  SyncOutput();
  FileSource src(r.streamPath);
  if (!src.ok()) {
    vuSystem::ReportErrorBecause(source, "パックファイル名が指定されていません",
                                 PackOpenCause(r.streamPath, s.name));
    return 0;
  }
  r.regionStart = 0;
  r.writeOffset = r.chunkSize;
  if (!ReadIntoRing(src, r.dataStart, s.buffer[0], 0, r.chunkSize)) {
    vuSystem::ReportErrorBecause(source, "ストリーミング再生できません",
                                 "cannot read the start of '" + std::string(s.name) +
                                     "' from the pack " + r.streamPath +
                                     ": the file ends early or cannot be read");
    return 0;
  }
  r.readPos = r.dataStart + r.chunkSize;
  r.consumed = r.chunkSize;
  r.regionEnd = kNone;
  r.lastCursor = 0;
  r.endCountdown = 0;
  return 1;
}

}  // namespace vuSound
