// Sound packs: naming the pack, loading an entry whole into a slot, and the converter that
// appends the WAVE files of a folder. Entries are found by pack::Find (pack_format.cpp).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/system.h"
#include "sound/device.h"
#include "sound/pack_format.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave.h"

namespace vuSound {
namespace {

const char* const kSource = "vuSound::LoadPack";

// Reads `bytes` bytes at `offset` into `out`; false when they are not there or cannot be held.
bool ReadBlock(Source& src, uint64_t offset, uint32_t bytes, std::vector<uint8_t>* out) {
  try {
    out->resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return bytes == 0 || src.Read(offset, out->data(), bytes);
}

}  // namespace

void InstallPackHooks() {
  packHooks.loadPack = LoadPack;
  packHooks.loadStream = LoadStream;
  packHooks.resetStream = ResetStream;
}

void SetPackFile(const char* file) {
  const std::string path = vuSystem::FindDataFile(file);
  // A path cut to fit would name another file; none is better.
  if (path.size() >= sizeof state.packPath) {
    state.packPath[0] = '\0';
    return;
  }
  std::memcpy(state.packPath, path.c_str(), path.size() + 1);
}

std::string PackOpenCause(const char* path, const char* name) {
  if (path == nullptr || *path == '\0')
    return "no pack file was named (SetPackFile) before asking for '" + std::string(name) + "'";
  const std::string problem = vuSystem::OpenProblem(path);
  return "cannot open the pack " + std::string(path) + " for '" + name +
         "': " + (problem.empty() ? "it is no file" : problem);
}

bool FindPackEntry(const char* source, Source& src, bool opened, const char* path, const char* name,
                   pack::Entry* entry) {
  if (!opened) {
    vuSystem::ReportErrorBecause(source, "パックファイル名が指定されていません",
                                 PackOpenCause(path, name));
    return false;
  }
  // An entry whose format block or samples run past the end of the file is refused here,
  // before anything is allocated for it.
  const std::string upper = pack::UpperCase(name);
  const bool found = pack::Find(src, upper.c_str(), entry);
  if (!found || entry->formatSize < 16 || entry->end > src.size) {
    vuSystem::ReportErrorBecause(source, "WAVEファイルを読み込めません",
                                 "cannot read '" + upper + "' from the pack " + path +
                                     (found ? ": its format or samples run past the end of the file"
                                            : ": no entry of that name (or no sound pack)"));
    return false;
  }
  return true;
}

int LoadPack(const char* name, int mix) {
  InstallPackHooks();
  if (!state.soundReady) return -1;
  if (name == nullptr) name = "";
  const int64_t copies = mix < 0 ? -static_cast<int64_t>(mix) : mix;
  if (copies > kMaxCopies) {
    vuSystem::ReportError(kSource, "ミックス数が多過ぎます");
    return -1;
  }
  if (!ClaimSlot(kSource, name, "ファイル名が長すぎます")) return -1;
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  {
    FileSource src(state.packPath);
    pack::Entry e;
    if (!FindPackEntry(kSource, src, src.ok(), state.packPath, name, &e)) return -1;
    if (!ReadBlock(src, e.formatPos, e.formatSize, &format) ||
        !ReadBlock(src, e.dataPos, e.dataSize, &samples)) {
      vuSystem::ReportError(kSource, "WAVEファイルを読み込めません");
      return -1;
    }
  }  // the pack is closed before the buffers are made
  PcmFormat f;
  ParseFormatBlock(format.data(), format.size(), &f);
  return FillSlot(kSource, name, mix, f, samples.data(), static_cast<uint32_t>(samples.size()), 1);
}

int Convert(const char* pack, const char* folder, int fresh) {
  const std::string dir = vuSystem::GetDirectory(0);
  const std::string packPath = dir + (pack ? pack : "");
  const std::string sub = folder ? folder : "";
  // unlink, not remove: a pack name that names a folder must not take the folder with it.
  if (fresh) unlink(packPath.c_str());
  const std::string source = sub.empty() ? dir : dir + sub + "/";
  for (const std::string& file : pack::WaveFiles(source))
    pack::AppendEntry(packPath, source + file, pack::EntryName(file));
  return 1;
}

void AppendWave(const char* pack, const char* relPath) {
  const std::string dir = vuSystem::GetDirectory(0);
  const std::string rel = relPath ? relPath : "";
  // The name is stored in upper case here too, or LoadPack (which asks in upper case) could
  // never find an entry appended from a lower-case file name.
  pack::AppendEntry(dir + (pack ? pack : ""), dir + rel, pack::EntryName(rel));
}

}  // namespace vuSound
