// Image pack loaders and the converter. The pack read is the path MakeExePath answered last;
// an entry's pixel words go through a staging object in the display's format and are copied
// onto the target, so a target lost meanwhile is restored and copied again.
#include "draw/packs/image_pack.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "base/system.h"
#include "draw/device.h"
#include "draw/draw.h"
#include "draw/packs/image_pack_format.h"
#include "platform/platform.h"

namespace vuDraw {
namespace {

const char kNoPack[] = "パックファイル名が指定されていません";
const char kBadBitmap[] = "BMPファイルを読み込めません";
const char kNameTooLong[] = "ファイル名またはリソース名が長すぎます";
const char kCannotCreate[] = "スプライトを作成できません";
const char kCannotCopy[] = "サーフェース間で展開できません";
const char kNeedFullColor[] = "画面をフルカラーにして下さい";
constexpr int kCopyAttempts = 10;

// Pictures that came from a pack are reloaded through it when their surfaces are lost.
const bool reloaderInstalled = (SetPackReloader(SwapPack), true);

// The pack, open at the pixels of the entry named (upper case), or nullptr after the box.
// An entry whose pixels run past the end of the file is refused before anything is made.
std::FILE* OpenEntry(const char* source, const std::string& upper, ImagePackEntry* entry) {
  const std::string pack = vuSystem::state.pathBuffer;
  std::FILE* f = std::fopen(pack.c_str(), "rb");
  if (f == nullptr) {
    vuSystem::ReportErrorBecause(
        source, kNoPack,
        pack.empty()
            ? "no pack file was named (MakeExePath) before asking for '" + upper + "'"
            : "cannot open the pack " + pack + " for '" + upper + "': " + std::strerror(errno));
    return nullptr;
  }
  const bool found = FindImagePackEntry(f, upper.c_str(), entry);
  if (!found || !entry->pixelsComplete) {
    std::fclose(f);
    vuSystem::ReportErrorBecause(source, kBadBitmap,
                                 "cannot read '" + upper + "' from the pack " + pack +
                                     (found ? ": its pixels run past the end of the file"
                                            : ": no entry of that name (or no image pack)"));
    return nullptr;
  }
  return f;
}

// Reads the entry's pixel words into the staging surface, row by row.
bool ReadPixels(std::FILE* f, const ImagePackEntry& entry, Surface* staging) {
  if (LockSurface(staging) == nullptr) return false;
  const PackShifts shifts{state.red5Shift, state.green5Shift, state.blue5Shift};
  std::vector<uint8_t> row(static_cast<size_t>(entry.width) * 2);
  bool ok = true;
  for (int y = 0; y < entry.height && ok; ++y) {
    ok = std::fread(row.data(), 1, row.size(), f) == row.size();
    if (ok) PackWordsToPixels(row.data(), staging->Row(y), entry.width, shifts);
  }
  UnlockSurface(staging);
  return ok;
}

// Copies the staging object onto the target, restoring lost surfaces between attempts.
bool CopyStaging(int target, int staging, const ImagePackEntry& entry) {
  const Rect from{0, 0, entry.width, entry.height};
  for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
    const int result = BltFast(ObjectSurface(target), 0, 0, ObjectSurface(staging), from, false);
    if (result == kDdOk) return true;
    if (result == kDdErrSurfaceLost) RestoreSurfaces();
  }
  return false;
}

// CreateObject; when it fails, the entry it reserved is given back, so a picture that cannot
// be made leaves no dead entry in the table.
int CreatePackObject(int width, int height, int kind) {
  DrawObject* next = nullptr;
  for (int h = kFirstLoadedObject; h < kDrawObjectCount && next == nullptr; ++h)
    if (state.drawObjects[h].name[0] == '\0') next = &state.drawObjects[h];
  const int handle = CreateObject(width, height, kind);
  if (handle == 0 && next != nullptr && !next->surface) ResetObjectEntry(next);
  return handle;
}

enum class Fill { kDone, kFailed, kCopyFailed };

// Fills the target (its surface made, of the entry's size) from the open pack. The file is
// closed and the staging object released on every path.
Fill FillFromPack(const char* source, std::FILE* f, const ImagePackEntry& entry,
                  const std::string& upper, int target) {
  const int staging = CreatePackObject(entry.width, entry.height, 2);
  if (staging == 0) {
    std::fclose(f);
    return Fill::kFailed;
  }
  const bool read = ReadPixels(f, entry, ObjectSurface(staging));
  std::fclose(f);
  const bool copied = read && CopyStaging(target, staging, entry);
  ReleaseObject(staging);
  if (!read) return Fill::kFailed;
  if (!copied) {
    vuSystem::ReportError(source, kCannotCopy);
    return Fill::kCopyFailed;
  }
  DrawObject* object = ObjectAt(target);
  object->colorKey = state.keyFromTopLeft ? -1 : state.defaultColorKey;
  ApplyColorKey(object->surface.get(), object->colorKey);
  std::snprintf(object->name, sizeof object->name, "%s", upper.c_str());
  object->fromPack = 1;
  object->memoryKind = 2;
  object->width = entry.width;
  object->height = entry.height;
  return Fill::kDone;
}

// The bitmap at full depth, found as LoadObject finds it: the file, then the resource.
bool DecodeForPack(const char* name, Bitmap* bitmap) {
  if (LoadBmpFile(vuSystem::FindDataFile(name).c_str(), bitmap)) return true;
  const vuSystem::Resource* res = vuSystem::FindResource(vuSystem::kResourceBitmap, name);
  return res != nullptr && DecodeBmp(res->data, res->size, bitmap);
}

// Cuts a file back to its first `size` bytes; when even that fails the tail stays.
void CutBack(std::FILE* f, long size) {
  std::fflush(f);
  if (ftruncate(fileno(f), size) != 0) return;
}

}  // namespace

int LoadPack(const char* name, int kind) {
  const char* source = "vuDraw::LoadPack";
  const std::string upper = PackNameUpper(name);
  if (upper.size() > kMaxObjectName) return vuSystem::ReportError(source, kNameTooLong);
  ImagePackEntry entry;
  std::FILE* f = OpenEntry(source, upper, &entry);
  if (f == nullptr) return 0;
  const int target = CreatePackObject(entry.width, entry.height, kind);
  if (target == 0) {
    std::fclose(f);
    return 0;
  }
  const Fill fill = FillFromPack(source, f, entry, upper, target);
  if (fill == Fill::kDone) return target;
  // A target that could not be filled is given back; after a failed copy it stays, blank,
  // under the name "*".
  if (fill == Fill::kFailed) ReleaseObject(target);
  return 0;
}

int SwapPack(const char* name, int handle, int kind) {
  const char* source = "vuDraw::SwapPack";
  const std::string upper = PackNameUpper(name);
  if (upper.size() > kMaxObjectName) return vuSystem::ReportError(source, kNameTooLong);
  DrawObject* object = ObjectAt(handle);
  if (object == nullptr) return 0;
  ImagePackEntry entry;
  std::FILE* f = OpenEntry(source, upper, &entry);
  if (f == nullptr) return 0;
  object->surface.reset();
  object->surface = CreateObjectSurface(entry.width, entry.height, kind);
  object->width = entry.width;
  object->height = entry.height;
  if (!object->surface) {
    std::fclose(f);
    return vuSystem::ReportError(source, kCannotCreate);
  }
  return FillFromPack(source, f, entry, upper, handle) == Fill::kDone ? handle : 0;
}

int Convert(const char* pack, const char* folder, int deleteFirst) {
  const char* source = "vuDraw::Convert";
  // The desktop behind the engine's 16-bit screen decides, as it did for the original's
  // windowed runs: bitmaps are read at their own depth.
  if (vuPlatform::DesktopBits() <= 16) return vuSystem::ReportError(source, kNeedFullColor);
  const std::string packName = pack != nullptr ? pack : "";
  const std::string sub = folder != nullptr ? folder : "";
  const std::string directory = vuSystem::GetDirectory(0);
  if (deleteFirst != 0) std::remove((directory + packName).c_str());
  std::error_code error;  // a folder that cannot be read holds no bitmaps
  for (const std::string& file : PackBitmapFiles(directory + (sub.empty() ? "." : sub), &error))
    AppendToPack(packName.c_str(), (sub.empty() ? file : sub + "/" + file).c_str());
  return 1;
}

void AppendToPack(const char* pack, const char* name) {
  const int handle = LoadObject(name, 1);
  if (handle == 0) return;
  Bitmap bitmap;
  const std::string bytes =
      DecodeForPack(name, &bitmap) ? EncodeImagePackEntry(PackEntryName(name).c_str(), bitmap) : "";
  const std::string path = std::string(vuSystem::GetDirectory(0)) + (pack != nullptr ? pack : "");
  std::FILE* f = bytes.empty() ? nullptr : std::fopen(path.c_str(), "ab");
  if (f != nullptr) {
    // A short write (a full disk) is cut off again, so the entries already there stay readable.
    const long before = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (!written && before >= 0) CutBack(f, before);
    std::fclose(f);
  }
  ReleaseObject(handle);
}

}  // namespace vuDraw
