// Registration of the built-in resource table, and the decoding of the icon "MAIN" into the
// ARGB pixels a window takes.
#include <cstring>

#include "resources/resources.h"

extern const vuSystem::Resource kGameResourceTable[];
extern const size_t kGameResourceCount;

namespace {

uint32_t Read32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The icon resource holds, for each size, width and height as 32-bit little-endian numbers
// followed by width x height ARGB pixels. Decoded once into aligned storage.
struct Icons {
  uint32_t large[32 * 32] = {};
  uint32_t small[16 * 16] = {};
  bool haveLarge = false;
  bool haveSmall = false;
};

Icons& DecodedIcons() {
  static Icons icons;
  static bool decoded = false;
  if (decoded) return icons;
  const vuSystem::Resource* r = vuSystem::FindResource(vuSystem::kResourceIcon, "MAIN");
  if (r == nullptr) return icons;  // not registered yet: try again next time
  decoded = true;
  size_t at = 0;
  while (at + 8 <= r->size) {
    const uint32_t w = Read32(r->data + at), h = Read32(r->data + at + 4);
    at += 8;
    if (w != h || (w != 32 && w != 16) || r->size - at < size_t{w} * h * 4) break;
    uint32_t* dest = w == 32 ? icons.large : icons.small;
    for (uint32_t i = 0; i < w * h; ++i) dest[i] = Read32(r->data + at + 4 * i);
    (w == 32 ? icons.haveLarge : icons.haveSmall) = true;
    at += size_t{w} * h * 4;
  }
  return icons;
}

}  // namespace

void RegisterGameResources(vuSystem::Game* game) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    vuSystem::RegisterResources(kGameResourceTable, kGameResourceCount);
  }
  if (game != nullptr && GameIcon(32) != nullptr) {
    game->iconArgb = GameIcon(32);
    game->iconWidth = 32;
    game->iconHeight = 32;
  }
}

const uint32_t* GameIcon(int size) {
  const Icons& icons = DecodedIcons();
  if (size == 32) return icons.haveLarge ? icons.large : nullptr;
  if (size == 16) return icons.haveSmall ? icons.small : nullptr;
  return nullptr;
}
