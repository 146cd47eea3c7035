// Image pack entries: reading heads, searching by name, writing entries and converting pixel
// words. A name cut off by the end of the file, a name too long to hold and pixels that run
// past the end are all told apart here, so no caller reads or allocates beyond the file.
#include "draw/packs/image_pack_format.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace vuDraw {
namespace {

// Lead bytes of Shift-JIS double-byte characters; the byte after one is not a letter.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void PutU16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

bool IsBitmapName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return ext == ".BMP";
}

}  // namespace

std::vector<std::string> PackBitmapFiles(const std::string& folder, std::error_code* error) {
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(folder, *error), end; !*error && it != end;
       it.increment(*error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;  // a broken link is skipped, not the end of the listing
    if (IsBitmapName(name) && it->is_regular_file(kind)) names.push_back(name);
  }
  if (*error) names.clear();
  std::sort(names.begin(), names.end());
  return names;
}

int64_t PackFileSize(std::FILE* f) {
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  if (std::fseek(f, here, SEEK_SET) != 0) return -1;
  return size;
}

PackRead ReadImagePackEntry(std::FILE* f, int64_t fileSize, ImagePackEntry* entry) {
  *entry = ImagePackEntry{};
  entry->offset = std::ftell(f);
  uint8_t head[4] = {};
  if (std::fread(head, 1, sizeof head, f) != sizeof head) return PackRead::kEnd;
  entry->width = static_cast<uint16_t>(head[0] | head[1] << 8);
  entry->height = static_cast<uint16_t>(head[2] | head[3] << 8);
  // The whole name is read up to its zero byte; only the first kPackNameMax bytes are kept,
  // and a longer name is marked so that it can never match.
  size_t length = 0;
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) return PackRead::kCutName;
    if (c == 0) break;
    if (length < static_cast<size_t>(kPackNameMax)) entry->name[length] = static_cast<char>(c);
    ++length;
  }
  if (length > static_cast<size_t>(kPackNameMax)) {
    entry->nameTooLong = true;
    entry->name[0] = '\0';
  } else {
    entry->name[length] = '\0';
  }
  entry->pixelOffset = entry->offset + 4 + static_cast<int64_t>(length) + 1;
  entry->pixelBytes = static_cast<int64_t>(entry->width) * entry->height * 2;
  entry->pixelsComplete = entry->pixelOffset + entry->pixelBytes <= fileSize;
  return PackRead::kEntry;
}

bool FindImagePackEntry(std::FILE* f, const char* name, ImagePackEntry* entry) {
  const int64_t fileSize = PackFileSize(f);
  if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  while (ReadImagePackEntry(f, fileSize, entry) == PackRead::kEntry) {
    if (!entry->nameTooLong && std::strcmp(entry->name, name) == 0) return true;
    // Pixels that run past the end leave nothing after them to search.
    if (!entry->pixelsComplete) return false;
    if (std::fseek(f, static_cast<long>(entry->pixelOffset + entry->pixelBytes), SEEK_SET) != 0)
      return false;
  }
  return false;
}

std::string PackNameUpper(const char* name) {
  std::string out = name != nullptr ? name : "";
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c)) {
      ++i;  // the trail byte may look like a letter
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string PackEntryName(const char* path) {
  if (path == nullptr) return "";
  const char* slash = std::strrchr(path, '/');
  return PackNameUpper(slash != nullptr ? slash + 1 : path);
}

void PackWordsToPixels(const uint8_t* words, uint16_t* pixels, int count, const PackShifts& s) {
  for (int i = 0; i < count; ++i, words += 2) {
    const uint32_t w = static_cast<uint32_t>(words[0] | words[1] << 8);
    pixels[i] = static_cast<uint16_t>(((w >> 10) & 31) << s.red | ((w >> 5) & 31) << s.green |
                                      (w & 31) << s.blue);
  }
}

std::string EncodeImagePackEntry(const char* name, const Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > 0xFFFF || bitmap.height > 0xFFFF)
    return "";
  const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
  if (bitmap.pixels.size() != count) return "";
  const std::string stored = name != nullptr ? name : "";
  std::string out;
  out.reserve(4 + stored.size() + 1 + count * 2);
  PutU16(&out, static_cast<uint32_t>(bitmap.width));
  PutU16(&out, static_cast<uint32_t>(bitmap.height));
  out += stored;
  out.push_back('\0');
  for (uint32_t rgb : bitmap.pixels) PutU16(&out, PackWordFromRgb(rgb));
  return out;
}

}  // namespace vuDraw
