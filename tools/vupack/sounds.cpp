// vupack's sound packs: create from a folder's WAVE files with the engine's own entry writer (the
// bytes vuSound::Convert writes), list, extract an entry as a WAVE file, and verify every entry.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sound/pack_format.h"
#include "sound/sound_state.h"
#include "sound/wave.h"
#include "vupack.h"

namespace vupack {
namespace {

using vuSound::FileSource;
using vuSound::Source;
namespace pack = vuSound::pack;

// Implements the sound kind of pack for the command line. List and Verify share Walk, which
// follows each entry's end offset to the next and stops at the first damaged one, whereas Extract
// looks up a single entry by name. Create appends entries to a temporary file that then takes the
// pack's place. Failures print their message where they are found and come back as kBadFile, which
// the caller passes on as the exit status.
int CannotOpen(const std::string& path) {
  std::fprintf(stderr, "vupack: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
  return kBadFile;
}

// The offset is where the entry starts, not where the damage lies.
int Damaged(const std::string& path, uint64_t offset, const char* what) {
  std::fprintf(stderr, "vupack: %s: entry at offset %llu: %s\n", path.c_str(),
               static_cast<unsigned long long>(offset), what);
  return kBadFile;
}

// Walks the entries in order, giving each whole one to `visit`; stops at the first damaged one
// with its message and kBadFile, or when `visit` returns false.
template <typename Visit>
int Walk(const std::string& path, Visit visit) {
  FileSource src(path.c_str());
  if (!src.ok()) return CannotOpen(path);
  uint64_t offset = 0;
  // An empty file has no entries to walk and gives kOk, so Verify reports 0 entries for it.
  while (offset < src.size) {
    pack::Entry e;
    if (pack::ReadHeader(src, offset, &e) != pack::Header::kEntry)
      return Damaged(path, offset, "header cut off by the end of the file");
    // Checked before the visit, so visitors may rely on the entry's format block and samples lying
    // inside the file.
    if (const char* what = pack::Damage(e, src)) return Damaged(path, offset, what);
    if (!visit(src, e)) return kOk;
    offset = e.end;
  }
  return kOk;
}

std::string Describe(Source& src, const pack::Entry& e) {
  std::vector<uint8_t> block(e.formatSize);
  src.Read(e.formatPos, block.data(), block.size());
  vuSound::PcmFormat f;
  vuSound::ParseFormatBlock(block.data(), block.size(), &f);
  char text[160];
  const char* layout = f.channels == 1 ? "mono" : f.channels == 2 ? "stereo" : "channels";
  // A byte rate of zero gives 0 seconds instead of a division by zero. For example, 22050 data
  // bytes at 22050 bytes a second show as 1.000 s.
  const double seconds = f.avgBytesPerSec ? static_cast<double>(e.dataSize) / f.avgBytesPerSec : 0.0;
  if (f.formatTag == 1)
    std::snprintf(text, sizeof text, "PCM %u Hz %u-bit %s, %.3f s", f.samplesPerSec,
                  f.bitsPerSample, layout, seconds);
  else
    std::snprintf(text, sizeof text, "format 0x%04X %u Hz %u ch, %.3f s", f.formatTag,
                  f.samplesPerSec, f.channels, seconds);
  return text;
}

int Create(const std::string& packPath, const std::string& folder) {
  const std::vector<std::string> files = pack::WaveFiles(folder);
  if (files.empty()) {
    std::fprintf(stderr, "vupack: no .wav files in %s\n", folder.c_str());
    return kBadFile;
  }
  // Written beside the pack and renamed over it when whole, so a failure keeps the old pack.
  const std::string part = packPath + ".part";
  std::remove(part.c_str());
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int status = kOk;
  int written = 0;
  for (const std::string& file : files) {
    // LoadPack and LoadStream take names of at most kNameChars bytes: a longer entry could
    // never be asked for.
    const std::string name = pack::EntryName(file);
    if (name.size() > static_cast<size_t>(vuSound::kNameChars)) {
      std::fprintf(stderr, "vupack: skipping %s%s: the engine loads names of at most %d bytes\n",
                   dir.c_str(), file.c_str(), vuSound::kNameChars);
      status = kBadFile;
      continue;
    }
    const int r = pack::AppendEntry(part, dir + file, name);
    if (r < 0) {
      std::fprintf(stderr, "vupack: cannot write %s: %s\n", part.c_str(), std::strerror(errno));
      std::remove(part.c_str());
      return kBadFile;
    }
    if (r == 0) {
      std::fprintf(stderr, "vupack: %s%s is not a readable WAVE file; skipped\n", dir.c_str(),
                   file.c_str());
      status = kBadFile;
      continue;
    }
    ++written;
  }
  FILE* probe = std::fopen(part.c_str(), "rb");
  if (probe == nullptr) {
    std::fprintf(stderr, "vupack: no readable WAVE file in %s\n", folder.c_str());
    return kBadFile;
  }
  std::fclose(probe);
  if (std::rename(part.c_str(), packPath.c_str()) != 0) {
    std::fprintf(stderr, "vupack: cannot write %s: %s\n", packPath.c_str(), std::strerror(errno));
    std::remove(part.c_str());
    return kBadFile;
  }
  PrintCreated(packPath, written);
  return status;
}

int List(const std::string& path) {
  return Walk(path, [](Source& src, const pack::Entry& e) {
    std::printf("%-24s %-40s offset %llu\n", e.name, Describe(src, e).c_str(),
                static_cast<unsigned long long>(e.offset));
    return true;
  });
}

int Extract(const std::string& path, const std::string& name, const std::string& out) {
  FileSource src(path.c_str());
  if (!src.ok()) return CannotOpen(path);
  pack::Entry e;
  // The lookup is done in upper case, so b.wav finds the entry B.WAV; the message repeats the name
  // as typed.
  if (!pack::Find(src, pack::UpperCase(name.c_str()).c_str(), &e)) {
    std::fprintf(stderr, "vupack: %s holds no entry %s\n", path.c_str(), name.c_str());
    return kBadFile;
  }
  // Comes before the buffers below, whose sizes are taken from the entry.
  if (const char* what = pack::Damage(e, src)) return Damaged(path, e.offset, what);
  std::vector<uint8_t> format(e.formatSize);
  std::vector<uint8_t> samples(e.dataSize);
  if (!src.Read(e.formatPos, format.data(), format.size()) ||
      !src.Read(e.dataPos, samples.data(), samples.size()))
    return Damaged(path, e.offset, "cannot be read");
  const std::vector<uint8_t> wave = pack::WaveBytes(format, samples);
  FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr) return CannotOpen(out);
  const bool written = std::fwrite(wave.data(), 1, wave.size(), f) == wave.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes
  // buffered bytes, so a write error may show up only here.
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "vupack: cannot write %s\n", out.c_str());
    return kBadFile;
  }
  return kOk;
}

int Verify(const std::string& path) {
  int entries = 0;
  const int status = Walk(path, [&](Source&, const pack::Entry&) {
    ++entries;
    return true;
  });
  // After damage Walk has already printed its message, and no count is given.
  if (status == kOk) std::printf("%s: %d entries, all whole\n", path.c_str(), entries);
  return status;
}

// A sound pack's first entry reads whole as one: a name, a format block of a WAVE file and
// samples inside the file.
bool Recognises(const std::string& path) {
  // Looks at the first entry only, so a pack damaged further on is still recognised and verify can
  // report where.
  FileSource src(path.c_str());
  pack::Entry e;
  return src.ok() && pack::ReadHeader(src, 0, &e) == pack::Header::kEntry &&
         pack::Damage(e, src) == nullptr;
}

}  // namespace

// The functions are given by position; List and Verify have the same signature, so swapping them
// would still compile.
VUPACK_KIND((Kind{"sounds", "sound packs of WAVE files (.wav)", Create, List, Extract, Verify,
                  Recognises}));

}  // namespace vupack
