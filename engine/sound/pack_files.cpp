// The converter's side of sound packs: which files of a folder go in, in what order, and the
// append of one entry. vuSound::Convert and vupack both use these, so their packs are the same.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "sound/pack_format.h"
#include "sound/sound.h"

namespace vuSound::pack {

std::vector<std::string> WaveFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string name = it->path().filename().string();
    // The names are sorted because a directory hands them out in no stable order; the
    // extension matches in any case, as the file systems the packs came from did.
    if (name.size() > 4 && UpperCase(name.c_str() + name.size() - 4) == ".WAV")
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int AppendEntry(const std::string& packPath, const std::string& wavePath, const std::string& name) {
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  if (ReadWave(wavePath.c_str(), &format, &samples) != 0) return 0;
  const std::vector<uint8_t> bytes = EntryBytes(name, format, samples);
  FILE* f = std::fopen(packPath.c_str(), "ab");
  if (f == nullptr) return -1;
  // A write cut short (a full disk) is cut off again: a partial entry would hide every entry
  // appended after it from the search.
  const long before = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  if (!written && before >= 0 && ftruncate(fileno(f), before) != 0) {
    // Nothing more can be done; the pack keeps the partial entry.
  }
  return std::fclose(f) == 0 && written ? 1 : -1;
}

}  // namespace vuSound::pack
