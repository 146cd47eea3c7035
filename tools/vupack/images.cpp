// vupack images: image packs built from a folder of BMP files with the engine's own entry
// writer (draw/image_pack_format.h), so a pack made here holds the bytes vuDraw::Convert
// writes; listed, extracted as 24-bit BMP files and checked entry by entry.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "draw/bmp.h"
#include "draw/packs/image_pack_format.h"
#include "draw/surface.h"
#include "vupack.h"

namespace vupack {
namespace {

using vuDraw::ImagePackEntry;
using vuDraw::PackRead;

constexpr size_t kLongestRequest = 30;  // the longest name the engine's loaders take

// An open file that closes itself.
struct File {
  std::FILE* f = nullptr;
  File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
};

int CannotOpen(const std::string& path) {
  std::fprintf(stderr, "vupack: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
  return kBadFile;
}

// Why the entry cannot be loaded, or "" for an intact one.
std::string Damage(PackRead read, const ImagePackEntry& e) {
  if (read == PackRead::kCutName) return "its name runs past the end of the file";
  if (e.nameTooLong) return "its name is longer than 127 bytes";
  if (e.name[0] == '\0') return "it has no name";
  if (e.width == 0 || e.height == 0) return "it has no pixels";
  if (!e.pixelsComplete) return "its pixels run past the end of the file";
  return "";
}

// Why the engine cannot load an intact entry, or "": LoadPack takes names of at most 30 bytes
// and makes no surface of a side over kMaxSurfaceSide or more than kMaxSurfacePixels pixels.
std::string Unloadable(const ImagePackEntry& e) {
  if (std::strlen(e.name) > kLongestRequest) return "its name is longer than 30 bytes";
  if (e.width > vuDraw::kMaxSurfaceSide || e.height > vuDraw::kMaxSurfaceSide ||
      static_cast<int64_t>(e.width) * e.height > vuDraw::kMaxSurfacePixels)
    return "the engine makes no picture of " + std::to_string(e.width) + " x " +
           std::to_string(e.height) + " pixels";
  return "";
}

// The name LoadObject is given for a file of the folder when the engine's converter reads it
// from the folder's parent: "folder/file" with the folder's own name, or the file alone for
// the current folder.
std::string LoaderName(const std::string& folder, const std::string& file) {
  std::string sub = folder;
  while (sub.size() > 1 && sub.back() == '/') sub.pop_back();
  const size_t slash = sub.find_last_of('/');
  if (slash != std::string::npos && slash + 1 < sub.size()) sub = sub.substr(slash + 1);
  if (sub.empty() || sub == "." || sub == "/") return file;
  return sub + "/" + file;
}

// Walks every entry, calling visit(file, entry) for each intact one; stops at the first damaged one
// with a message. Returns kOk, or kBadFile.
template <typename Visit>
int Walk(const std::string& pack, Visit visit) {
  File file(pack, "rb");
  if (file.f == nullptr) return CannotOpen(pack);
  const int64_t size = vuDraw::PackFileSize(file.f);
  ImagePackEntry entry;
  for (;;) {
    const int64_t at = std::ftell(file.f);
    const PackRead read = vuDraw::ReadImagePackEntry(file.f, size, &entry);
    if (read == PackRead::kEnd) {
      if (at == size) return kOk;
      std::fprintf(stderr, "vupack: %s: %lld stray bytes at the end (offset %lld)\n", pack.c_str(),
                   static_cast<long long>(size - at), static_cast<long long>(at));
      return kBadFile;
    }
    const std::string damage = Damage(read, entry);
    if (!damage.empty()) {
      std::fprintf(stderr, "vupack: %s: entry at offset %lld is damaged: %s\n", pack.c_str(),
                   static_cast<long long>(at), damage.c_str());
      return kBadFile;
    }
    if (!visit(file.f, entry)) return kBadFile;
    if (std::fseek(file.f, static_cast<long>(entry.pixelOffset + entry.pixelBytes), SEEK_SET) != 0)
      return CannotOpen(pack);
  }
}

// ---- create ------------------------------------------------------------------------------------

// Every bitmap of the folder in name order, written to a new file beside the pack that then
// takes the pack's place, so a failed run leaves an existing pack as it was.
int Create(const std::string& pack, const std::string& folder) {
  std::error_code error;
  const std::vector<std::string> names = vuDraw::PackBitmapFiles(folder, &error);
  if (error) {
    std::fprintf(stderr, "vupack: cannot read the folder %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return kBadFile;
  }
  if (names.empty()) {
    std::fprintf(stderr, "vupack: no .bmp files in %s\n", folder.c_str());
    return kBadFile;
  }
  const std::string temporary = pack + ".part";
  int status = kOk;
  int written = 0;
  bool skipped = false;
  {
    File out(temporary, "wb");
    if (out.f == nullptr) return CannotOpen(temporary);
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      const std::string stored = vuDraw::PackEntryName(name.c_str());
      // The engine's converter loads each file as "folder/file", and LoadObject takes at most
      // 30 bytes: a longer one never reaches its pack, so it stays out of this one too.
      if (LoaderName(folder, name).size() > kLongestRequest) {
        std::fprintf(stderr,
                     "vupack: skipping %s: the engine loads \"folder/file\" names of at most 30 "
                     "bytes\n",
                     path.c_str());
        skipped = true;
        continue;
      }
      vuDraw::Bitmap bitmap;
      if (!vuDraw::LoadBmpFile(path.c_str(), &bitmap)) {
        std::fprintf(stderr, "vupack: %s is not a BMP picture the engine reads\n", path.c_str());
        status = kBadFile;
        break;
      }
      const std::string bytes = vuDraw::EncodeImagePackEntry(stored.c_str(), bitmap);
      if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out.f) != bytes.size()) {
        std::fprintf(stderr, "vupack: cannot write %s: %s\n", temporary.c_str(),
                     std::strerror(errno));
        status = kBadFile;
        break;
      }
      ++written;
    }
    if (status == kOk && std::fflush(out.f) != 0) {
      std::fprintf(stderr, "vupack: cannot write %s: %s\n", temporary.c_str(),
                   std::strerror(errno));
      status = kBadFile;
    }
  }
  if (status == kOk && written == 0) {
    std::fprintf(stderr, "vupack: no picture of %s can go into a pack\n", folder.c_str());
    status = kBadFile;
  }
  if (status == kOk && std::rename(temporary.c_str(), pack.c_str()) != 0) {
    std::fprintf(stderr, "vupack: cannot write %s: %s\n", pack.c_str(), std::strerror(errno));
    status = kBadFile;
  }
  if (status != kOk) {
    std::remove(temporary.c_str());
    return status;
  }
  PrintCreated(pack, written);
  return skipped ? kBadFile : kOk;
}

// ---- list, extract, verify ---------------------------------------------------------------------

int List(const std::string& pack) {
  return Walk(pack, [](std::FILE*, const ImagePackEntry& e) {
    std::printf("%-30s %5ux%-5u %10lld\n", e.name, e.width, e.height,
                static_cast<long long>(e.offset));
    return true;
  });
}

void Put(std::string* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit BMP of the entry's pixels, rows stored bottom-up, each padded to 4 bytes.
std::string BmpOf(const ImagePackEntry& e, const std::vector<uint8_t>& words) {
  // The caller keeps the picture to what the engine loads, so these sizes fit 32 bits.
  const uint64_t rowSize = (e.width * 3ull + 3) & ~3ull;
  const uint64_t imageSize = rowSize * e.height;
  std::string out = "BM";
  out.reserve(54 + imageSize);
  Put(&out, static_cast<uint32_t>(54 + imageSize), 4);
  Put(&out, 0, 4);
  Put(&out, 54, 4);
  Put(&out, 40, 4);
  Put(&out, e.width, 4);
  Put(&out, e.height, 4);
  Put(&out, 1, 2);
  Put(&out, 24, 2);
  Put(&out, 0, 4);
  Put(&out, static_cast<uint32_t>(imageSize), 4);
  Put(&out, 2834, 4);
  Put(&out, 2834, 4);
  Put(&out, 0, 4);  // colours used
  Put(&out, 0, 4);  // important colours
  for (int y = e.height - 1; y >= 0; --y) {
    const uint8_t* row = words.data() + static_cast<size_t>(y) * e.width * 2;
    for (int x = 0; x < e.width; ++x)
      Put(&out, vuDraw::RgbFromPackWord(static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8)),
          3);
    Put(&out, 0, static_cast<int>(rowSize - e.width * 3u));
  }
  return out;
}

int Extract(const std::string& pack, const std::string& name, const std::string& outPath) {
  File file(pack, "rb");
  if (file.f == nullptr) return CannotOpen(pack);
  const std::string wanted = vuDraw::PackNameUpper(name.c_str());
  ImagePackEntry entry;
  if (!vuDraw::FindImagePackEntry(file.f, wanted.c_str(), &entry)) {
    std::fprintf(stderr, "vupack: %s holds no picture named %s\n", pack.c_str(), wanted.c_str());
    return kBadFile;
  }
  std::string damage = Damage(PackRead::kEntry, entry);
  if (damage.empty()) damage = Unloadable(entry);  // nor is a picture allocated the engine cannot
  if (!damage.empty()) {
    std::fprintf(stderr, "vupack: %s: entry at offset %lld is damaged: %s\n", pack.c_str(),
                 static_cast<long long>(entry.offset), damage.c_str());
    return kBadFile;
  }
  std::vector<uint8_t> words(static_cast<size_t>(entry.pixelBytes));
  if (std::fread(words.data(), 1, words.size(), file.f) != words.size()) return CannotOpen(pack);
  const std::string bmp = BmpOf(entry, words);
  File out(outPath, "wb");
  if (out.f == nullptr) return CannotOpen(outPath);
  if (std::fwrite(bmp.data(), 1, bmp.size(), out.f) != bmp.size() || std::fflush(out.f) != 0) {
    std::fprintf(stderr, "vupack: cannot write %s: %s\n", outPath.c_str(), std::strerror(errno));
    return kBadFile;
  }
  return kOk;
}

int Verify(const std::string& pack) {
  int entries = 0;
  const int status = Walk(pack, [&](std::FILE*, const ImagePackEntry& e) {
    const std::string why = Unloadable(e);
    if (!why.empty()) {
      std::fprintf(stderr, "vupack: %s: entry at offset %lld cannot be loaded: %s\n", pack.c_str(),
                   static_cast<long long>(e.offset), why.c_str());
      return false;
    }
    ++entries;
    return true;
  });
  if (status == kOk) std::printf("%s: %d pictures, all readable\n", pack.c_str(), entries);
  return status;
}

// An image pack walks from entry to entry to exactly its end, every name printable.
bool Recognises(const std::string& pack) {
  File file(pack, "rb");
  if (file.f == nullptr) return false;
  const int64_t size = vuDraw::PackFileSize(file.f);
  if (size <= 0) return false;
  ImagePackEntry entry;
  for (;;) {
    const int64_t at = std::ftell(file.f);
    const PackRead read = vuDraw::ReadImagePackEntry(file.f, size, &entry);
    if (read == PackRead::kEnd) return at == size;
    if (!Damage(read, entry).empty()) return false;
    for (const char* c = entry.name; *c != '\0'; ++c)
      if (static_cast<unsigned char>(*c) < 0x20) return false;
    if (std::fseek(file.f, static_cast<long>(entry.pixelOffset + entry.pixelBytes), SEEK_SET) != 0)
      return false;
  }
}

}  // namespace

VUPACK_KIND((Kind{"images", "image packs: BMP pictures as 15-bit pixels", Create, List, Extract,
                  Verify, Recognises}));

}  // namespace vupack
