// The WAVE reader. A file is read through a byte source so the same walk serves files (read
// piece by piece, never whole) and images in memory. Nothing is allocated before
// the bytes it will hold are known to exist, so a hostile size cannot make it allocate more
// than the file holds.
#include "sound/wave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "sound/byte_source.h"
#include "sound/sound.h"

namespace vuSound {
namespace {

// Looks for the chunk `id` among the chunks from `start` to `end`, stepping over each one's
// data and its pad byte (chunks of odd size are padded to even length). Sizes are summed in
// 64 bits, so sizes near 4 GiB simply run past the end.
bool FindChunk(Source& src, uint64_t start, uint64_t end, const char* id, uint64_t* dataPos,
               uint32_t* dataSize) {
  uint64_t pos = start;
  uint8_t header[8];
  while (pos + 8 <= end && src.Read(pos, header, 8)) {
    const uint32_t size = Le32(header + 4);
    if (std::memcmp(header, id, 4) == 0) {
      *dataPos = pos + 8;
      *dataSize = size;
      return true;
    }
    pos += 8 + static_cast<uint64_t>(size) + (size & 1);
  }
  return false;
}

// The format block: the 16 bytes of the PCM format, a 16-bit count of extra bytes (0 for
// PCM, read from the file otherwise) and the extra bytes themselves.
bool ReadFormat(Source& src, uint64_t pos, uint32_t chunkSize, std::vector<uint8_t>* format) {
  if (chunkSize < 16) return false;
  uint8_t pcm[16];
  if (!src.Read(pos, pcm, sizeof pcm)) return false;
  uint16_t extra = 0;
  // A non-PCM chunk of only 16 bytes has no count; the count and its bytes must lie inside
  // the chunk, so they are never taken from the chunk that follows.
  if (Le16(pcm) != 1 && chunkSize >= 18) {
    uint8_t count[2];
    if (!src.Read(pos + 16, count, 2)) return false;
    extra = Le16(count);
    if (18u + extra > chunkSize) return false;
  }
  format->assign(18u + extra, 0);
  std::memcpy(format->data(), pcm, sizeof pcm);
  (*format)[16] = static_cast<uint8_t>(extra & 0xFF);
  (*format)[17] = static_cast<uint8_t>(extra >> 8);
  return extra == 0 || src.Read(pos + 18, format->data() + 18, extra);
}

bool Walk(Source& src, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  uint8_t head[12];
  if (!src.Read(0, head, sizeof head)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  // The search stays inside the RIFF chunk, and inside the file if the chunk claims more.
  const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(Le32(head + 4)), src.size);
  uint64_t pos = 0;
  uint32_t size = 0;
  if (!FindChunk(src, 12, end, "fmt ", &pos, &size) || !ReadFormat(src, pos, size, format))
    return false;
  // Searched again from the first chunk, so a "data" chunk before "fmt " is found too.
  if (!FindChunk(src, 12, end, "data", &pos, &size)) return false;
  if (pos + size > src.size) return false;  // cut short
  try {
    samples->resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return size == 0 || src.Read(pos, samples->data(), size);
}

int Finish(bool ok, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  if (ok) return 0;
  format->clear();
  samples->clear();
  return 1;
}

}  // namespace

int ParseWave(const uint8_t* bytes, size_t size, std::vector<uint8_t>* format,
              std::vector<uint8_t>* samples) {
  MemorySource src(bytes, bytes ? size : 0);
  return Finish(Walk(src, format, samples), format, samples);
}

int ReadWave(const char* path, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  if (path == nullptr) return Finish(false, format, samples);
  FileSource src(path);
  return Finish(src.ok() && Walk(src, format, samples), format, samples);
}

bool ParseFormatBlock(const uint8_t* block, size_t size, PcmFormat* out) {
  if (block == nullptr || size < 16) return false;
  out->formatTag = Le16(block);
  out->channels = Le16(block + 2);
  out->samplesPerSec = Le32(block + 4);
  out->avgBytesPerSec = Le32(block + 8);
  out->blockAlign = Le16(block + 12);
  out->bitsPerSample = Le16(block + 14);
  return true;
}

}  // namespace vuSound
