// The sound-pack file: entries one after another (data size, upper-case name and its NUL,
// format size, format block, samples), no header and no index. Reading an entry's header, the
// search by name, and the bytes the converter writes; shared by the engine, vupack and the
// fuzz target. Only the two file helpers at the end touch the disk; nothing here holds state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sound/byte_source.h"

namespace vuSound::pack {

inline constexpr size_t kMaxName = 167;  // the longest entry name the reader holds, in bytes

struct Entry {
  uint64_t offset = 0;      // where the entry begins in the file
  uint32_t dataSize = 0;    // sample bytes
  char name[kMaxName + 1] = {};
  bool nameFits = true;     // false: the name was longer than kMaxName (name holds nothing)
  uint32_t formatSize = 0;  // bytes of the format block
  uint64_t formatPos = 0;   // file offset of the format block
  uint64_t dataPos = 0;     // file offset of the first sample byte
  uint64_t end = 0;         // file offset just past the samples (may lie past the file)
};

enum class Header { kEntry, kEnd, kCut };

// The header of the entry at `offset`: kEntry, kEnd when not even its data size is there, kCut
// when the name or the format size is cut off by the end of the file.
Header ReadHeader(Source& src, uint64_t offset, Entry* out);

// The first entry named `upperName` (compared byte for byte), stepping over each entry by its
// recorded format size and data size; false when the walk reaches the end or a cut entry.
bool Find(Source& src, const char* upperName, Entry* out);

// The entry lies inside the file and its format block is one a WAVE file gives (at least the
// 18 bytes of the PCM part and the extra count, that count matching the block); else a short
// text saying what is wrong.
const char* Damage(const Entry& e, Source& src);

// Upper case as the ANSI code page has it: ASCII letters only, the trail bytes of two-byte
// (Shift-JIS) characters left alone.
std::string UpperCase(const char* text);

// The name an entry gets from a file's path: what follows the last '/' or '\', in upper case.
std::string EntryName(const std::string& path);

// The bytes of one entry as the converter appends it.
std::vector<uint8_t> EntryBytes(const std::string& name, const std::vector<uint8_t>& format,
                                const std::vector<uint8_t>& samples);

// The WAVE file an entry came from: "fmt " holds the format block (its 16 bytes for PCM),
// "data" the samples; read back with ReadWave it gives the same block and samples.
std::vector<uint8_t> WaveBytes(const std::vector<uint8_t>& format,
                               const std::vector<uint8_t>& samples);

// ---- files (pack_files.cpp): what Convert and vupack's create both do, so they write the same bytes

// The *.wav files of a folder (the extension in any case), sorted by name; empty when there
// are none or the folder cannot be read.
std::vector<std::string> WaveFiles(const std::string& folder);
// Appends the WAVE file at `wavePath` to the pack at `packPath` (made when missing) as the
// entry `name`: 1 appended, 0 not a readable WAVE file (nothing written), -1 the pack cannot
// be written (a write cut short is cut off again, so the pack keeps only whole entries).
int AppendEntry(const std::string& packPath, const std::string& wavePath, const std::string& name);

}  // namespace vuSound::pack
