// Screenshots: the top-left of the back buffer as a 24-bit BMP with a 58-byte header (the
// usual 54 bytes and four zero bytes), rows bottom-up, each 5-bit field written times 8.
#include <cstdio>
#include <string>
#include <vector>

#include "draw/packs/screenshot.h"
#include "draw/draw.h"
#include "base/system.h"

namespace vuDraw {
namespace {

constexpr uint32_t kPixelOffset = 58;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

void MakeHeader(uint8_t (&h)[kPixelOffset], int width, int height, uint32_t rowSize) {
  const uint32_t imageSize = rowSize * static_cast<uint32_t>(height);
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, kPixelOffset + imageSize);
  Put32(h + 10, kPixelOffset);
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(width));
  Put32(h + 22, static_cast<uint32_t>(height));
  Put16(h + 26, 1);
  Put16(h + 28, 24);
  Put32(h + 34, imageSize);
  Put32(h + 38, 2834);
  Put32(h + 42, 2834);
}

bool WriteImage(FILE* f, const Surface& back, int width, int height) {
  const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  uint8_t header[kPixelOffset] = {};
  MakeHeader(header, width, height, rowSize);
  if (std::fwrite(header, 1, sizeof header, f) != sizeof header) return false;
  std::vector<uint8_t> row(rowSize, 0);
  for (int y = height - 1; y >= 0; --y) {
    const uint16_t* src = back.Row(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* rgb = state.pixelToRgb5[src[x]];
      row[x * 3] = static_cast<uint8_t>(rgb[2] * 8);
      row[x * 3 + 1] = static_cast<uint8_t>(rgb[1] * 8);
      row[x * 3 + 2] = static_cast<uint8_t>(rgb[0] * 8);
    }
    if (std::fwrite(row.data(), 1, rowSize, f) != rowSize) return false;
  }
  return true;
}

// A size beyond the back buffer would read outside it, and a file that cannot be written is
// a failure: both return 0.
int SaveTo(const std::string& path, int width, int height) {
  Surface* back = state.backBuffer.get();
  if (LockSurface(back) == nullptr) return 0;
  int result = 1;
  if (width <= 0 || height <= 0 || width > back->width || height > back->height) {
    result = 0;
  } else if (vuSystem::GetDesktopBits() == 16 && state.pixelToRgb5) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool written = f != nullptr && WriteImage(f, *back, width, height);
    if (f != nullptr && std::fclose(f) != 0) written = false;
    result = written ? 1 : 0;
  }
  UnlockSurface(back);
  return result;
}

}  // namespace

int SaveScreenshot(const char* fileName, int width, int height) {
  if (fileName == nullptr) return 0;
  return SaveTo(std::string(vuSystem::GetDirectory(0)) + fileName, width, height);
}

int SaveScreenshot(const char* path) {
  if (path == nullptr) return 0;
  return SaveTo(path, state.screenWidth, state.screenHeight);
}

}  // namespace vuDraw
