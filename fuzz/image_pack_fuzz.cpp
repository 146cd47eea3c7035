// The image-pack reader on any bytes: every entry head walked in memory, and the loader that
// finds an entry by name in the pack file and turns its pixel words into a draw object. The
// loader must succeed exactly when the format's own search finds a whole entry of a size a
// surface can have, and every pixel word must survive the trip to 24 bits and back.
#include <cstdio>
#include <string>

#include "draw/packs/image_pack_format.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzzsupport::Require;

// Inputs stay small enough that one run converts at most 32K pixels.
constexpr size_t kMaxInput = 64 * 1024;

// Walks every entry head: offsets only grow and stay inside the file. Returns the stored name
// of the first entry the engine's loaders could ask for (1 to 30 bytes), or "".
std::string WalkEntries(std::FILE* f, int64_t size) {
  std::string requestable;
  vuDraw::ImagePackEntry entry;
  int64_t previous = -1;
  while (vuDraw::ReadImagePackEntry(f, size, &entry) == vuDraw::PackRead::kEntry) {
    Require(entry.offset > previous, "entries move forward");
    Require(entry.pixelOffset <= size, "an entry's pixels begin inside the file");
    Require(entry.pixelBytes == int64_t{entry.width} * entry.height * 2, "two bytes a pixel");
    Require(!entry.nameTooLong || entry.name[0] == '\0', "a name too long is not kept");
    const size_t length = std::char_traits<char>::length(entry.name);
    if (requestable.empty() && length > 0 && length <= vuDraw::kMaxObjectName)
      requestable = entry.name;
    if (!entry.pixelsComplete) break;
    previous = entry.offset;
    std::fseek(f, static_cast<long>(entry.pixelOffset + entry.pixelBytes), SEEK_SET);
  }
  return requestable;
}

bool SurfaceCanHave(const vuDraw::ImagePackEntry& e) {
  return e.width > 0 && e.height > 0 && e.width <= vuDraw::kMaxSurfaceSide &&
         e.height <= vuDraw::kMaxSurfaceSide &&
         int64_t{e.width} * e.height <= vuDraw::kMaxSurfacePixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  fuzzsupport::StartEngine();
  // The loaders read the pack named in pathBuffer; it lies in the scratch directory, in memory
  // where the system offers it.
  static const std::string path = fuzzsupport::ScratchDir() + "/input.pak";
  fuzzsupport::WriteBytes(path.c_str(), data, size);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  Require(f != nullptr, "the pack can be opened");
  const std::string stored = WalkEntries(f, static_cast<int64_t>(size));
  const std::string name = stored.empty() ? "A.BMP" : stored;

  // What the loader should do, from the format's own search for the upper-cased name.
  const std::string upper = vuDraw::PackNameUpper(name.c_str());
  vuDraw::ImagePackEntry entry;
  const bool found = vuDraw::FindImagePackEntry(f, upper.c_str(), &entry);
  const bool loadable = found && entry.pixelsComplete && SurfaceCanHave(entry);
  if (loadable) {
    std::string words(static_cast<size_t>(entry.pixelBytes), '\0');
    Require(std::fread(words.data(), 1, words.size(), f) == words.size(), "whole entries read");
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
      const uint16_t w = static_cast<uint16_t>(
          (static_cast<uint8_t>(words[i]) | static_cast<uint8_t>(words[i + 1]) << 8) & 0x7FFF);
      Require(vuDraw::PackWordFromRgb(vuDraw::RgbFromPackWord(w)) == w,
              "a pack word survives 24 bits and back");
    }
  }
  std::fclose(f);

  std::snprintf(vuSystem::state.pathBuffer, sizeof vuSystem::state.pathBuffer, "%s", path.c_str());
  const int handle = vuDraw::LoadPack(name.c_str(), 2);
  Require((handle != 0) == loadable, "the loader loads exactly the whole entries");
  if (handle != 0) {
    const vuDraw::DrawObject* o = vuDraw::ObjectAt(handle);
    Require(o->width == entry.width && o->height == entry.height,
            "the object has the entry's size");
    Require(o->fromPack == 1 && upper == o->name, "the object names its pack entry");
    Require(vuDraw::SwapPack(name.c_str(), handle, 2) == handle, "a found entry swaps in again");
    vuDraw::ReleaseObject(handle);
  }
  Require(vuDraw::ObjectAt(vuDraw::kFirstLoadedObject)->name[0] == '\0', "no object is left");
  return 0;
}
