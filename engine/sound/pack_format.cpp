// Sound-pack entries: header reading and the search, checked against the bytes that are really
// there, so a damaged pack ends a search instead of sending it past the end of the file.
#include "sound/pack_format.h"

#include <algorithm>
#include <cstring>

#include "platform/charset.h"

namespace vuSound::pack {
namespace {

void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Append(std::vector<uint8_t>* out, const char* text, size_t n) {
  out->insert(out->end(), text, text + n);
}

}  // namespace

Header ReadHeader(Source& src, uint64_t offset, Entry* out) {
  Entry e;
  e.offset = offset;
  uint8_t word[4];
  if (!src.Read(offset, word, 4)) return Header::kEnd;
  e.dataSize = Le32(word);
  // The name is read in pieces up to its NUL; a name too long for the reader is stepped over
  // whole and keeps nothing, so it can match no request.
  uint64_t pos = offset + 4;
  size_t length = 0;
  while (true) {
    char piece[64];
    const uint64_t left = src.size > pos ? src.size - pos : 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(sizeof piece, left));
    if (n == 0 || !src.Read(pos, piece, n)) return Header::kCut;
    const char* nul = static_cast<const char*>(std::memchr(piece, '\0', n));
    const size_t take = nul ? static_cast<size_t>(nul - piece) : n;
    if (length + take <= kMaxName) std::memcpy(e.name + length, piece, take);
    length += take;
    pos += take;
    if (nul) break;
  }
  ++pos;  // the NUL
  e.nameFits = length <= kMaxName;
  if (e.nameFits)
    e.name[length] = '\0';
  else
    e.name[0] = '\0';
  if (!src.Read(pos, word, 4)) return Header::kCut;
  e.formatSize = Le32(word);
  e.formatPos = pos + 4;
  e.dataPos = e.formatPos + e.formatSize;
  e.end = e.dataPos + e.dataSize;
  *out = e;
  return Header::kEntry;
}

bool Find(Source& src, const char* upperName, Entry* out) {
  uint64_t offset = 0;
  Entry e;
  while (ReadHeader(src, offset, &e) == Header::kEntry) {
    if (e.nameFits && std::strcmp(e.name, upperName) == 0) {
      *out = e;
      return true;
    }
    // Stepped over by the format size it records, not a fixed 18 bytes, so entries with
    // extra format bytes (non-PCM sources) do not throw the walk off.
    if (e.end >= src.size) return false;
    offset = e.end;
  }
  return false;
}

const char* Damage(const Entry& e, Source& src) {
  if (!e.nameFits) return "name longer than 167 bytes";
  if (e.formatSize < 18) return "format block shorter than 18 bytes";
  if (e.formatPos > src.size || e.formatSize > src.size - e.formatPos)
    return "format block runs past the end of the file";
  if (e.end > src.size) return "samples run past the end of the file";
  uint8_t count[2];
  if (!src.Read(e.formatPos + 16, count, 2)) return "format block cannot be read";
  if (18u + Le16(count) != e.formatSize) return "format block size does not match its extra count";
  return nullptr;
}

std::string UpperCase(const char* text) {
  std::string s = text ? text : "";
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (vuPlatform::IsCp932LeadByte(c) && i + 1 < s.size()) {
      ++i;  // a trail byte may look like a lower-case letter
    } else if (c >= 'a' && c <= 'z') {
      s[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

std::string EntryName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return UpperCase((cut == std::string::npos ? path : path.substr(cut + 1)).c_str());
}

std::vector<uint8_t> EntryBytes(const std::string& name, const std::vector<uint8_t>& format,
                                const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(12 + name.size() + format.size() + samples.size());
  PutLe32(&out, static_cast<uint32_t>(samples.size()));
  Append(&out, name.c_str(), name.size() + 1);
  PutLe32(&out, static_cast<uint32_t>(format.size()));
  out.insert(out.end(), format.begin(), format.end());
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

std::vector<uint8_t> WaveBytes(const std::vector<uint8_t>& format,
                               const std::vector<uint8_t>& samples) {
  // A PCM block keeps its plain 16 bytes in the file; ReadWave adds the zero count again.
  const bool pcm = format.size() >= 2 && Le16(format.data()) == 1;
  const uint32_t fmtBytes = pcm && format.size() >= 16 ? 16 : static_cast<uint32_t>(format.size());
  const uint32_t pad = (fmtBytes & 1) + (samples.size() & 1);
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  out.reserve(44 + format.size() + samples.size());
  PutLe32(&out, static_cast<uint32_t>(4 + 8 + fmtBytes + 8 + samples.size() + pad));
  Append(&out, "WAVEfmt ", 8);
  PutLe32(&out, fmtBytes);
  out.insert(out.end(), format.begin(), format.begin() + fmtBytes);
  if (fmtBytes & 1) out.push_back(0);
  Append(&out, "data", 4);
  PutLe32(&out, static_cast<uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(0);
  return out;
}

}  // namespace vuSound::pack
