// Helpers for the graphics tests: a fresh engine with a screen in a chosen pixel format, pixel
// access, a BMP writer for small fixtures, and files beside the test program that remove
// themselves.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace vuPlatform {
// Test names and failures show the format by its name.
inline void PrintTo(const PixelFormat& f, std::ostream* out) {
  *out << (IsRgb555(f) ? "555" : "565");
}
}  // namespace vuPlatform

namespace drawtest {

using vuPlatform::PixelFormat;

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline std::string FormatName(const ::testing::TestParamInfo<PixelFormat>& info) {
  return vuPlatform::IsRgb555(info.param) ? "Rgb555" : "Rgb565";
}

// A fresh engine whose display has the given format, with a screen of the given size.
inline void StartScreen(int width, int height, const PixelFormat& format = vuPlatform::kRgb565) {
  vutest::ResetEngine();
  vuHeadless::SetDisplayFormat(format);
  ASSERT_EQ(vuDraw::Screen(width, height, 1), 1);
  vuDraw::SetVSync(0);
}

inline vuDraw::Surface& Back() { return *vuDraw::state.backBuffer; }
inline uint16_t BackPixel(int x, int y) { return Back().Row(y)[x]; }
inline uint16_t ObjectPixel(int handle, int x, int y) {
  return vuDraw::ObjectSurface(handle)->Row(y)[x];
}
// A surface's pixels as a plain vector, for pictures the tests build by hand.
inline std::vector<uint16_t> Pixels(const vuDraw::Surface& s) {
  return {s.pixels.begin(), s.pixels.end()};
}
inline void FillSurface(vuDraw::Surface& s, uint16_t value) {
  for (uint16_t& p : s.pixels) p = value;
}
// Every pixel tells where it came from: value = y * width + x + 1 (never 0).
inline void NumberSurface(vuDraw::Surface& s) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.Row(y)[x] = static_cast<uint16_t>(y * s.width + x + 1);
}

// ---- BMP fixtures ------------------------------------------------------------------------------

inline void Put(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

struct BmpLayout {
  int width = 1;
  int height = 1;  // negative: rows stored top-down
  int bpp = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, written as B, G, R, 0
  std::vector<uint32_t> masks;    // bit fields written after a 40-byte header
  std::string pixels;             // the pixel data exactly as stored
};

inline std::string MakeBmp(const BmpLayout& layout) {
  const size_t extras = layout.masks.size() * 4 + layout.palette.size() * 4;
  const size_t offset = 54 + extras;
  std::string s(offset, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put(s, 2, static_cast<uint32_t>(offset + layout.pixels.size()), 4);
  Put(s, 10, static_cast<uint32_t>(offset), 4);
  Put(s, 14, 40, 4);
  Put(s, 18, static_cast<uint32_t>(layout.width), 4);
  Put(s, 22, static_cast<uint32_t>(layout.height), 4);
  Put(s, 26, 1, 2);
  Put(s, 28, static_cast<uint32_t>(layout.bpp), 2);
  Put(s, 30, layout.compression, 4);
  Put(s, 34, static_cast<uint32_t>(layout.pixels.size()), 4);
  Put(s, 46, static_cast<uint32_t>(layout.palette.size()), 4);
  size_t at = 54;
  for (uint32_t m : layout.masks) Put(s, (at += 4) - 4, m, 4);
  for (uint32_t c : layout.palette) Put(s, (at += 4) - 4, c, 4);
  return s + layout.pixels;
}

// A 24-bit bottom-up image from rows given top first (0x00RRGGBB each).
inline std::string Bmp24(int width, int height, const std::vector<uint32_t>& rgb) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  const int rowSize = (width * 3 + 3) & ~3;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(rowSize, '\0');
    for (int x = 0; x < width; ++x) Put(row, x * 3, rgb[y * width + x], 3);
    layout.pixels += row;
  }
  return MakeBmp(layout);
}

// A file beside the test program (where the loaders look first), removed when done. Names
// carry the process id, so test programs running side by side do not meet.
class ExeFile {
 public:
  ExeFile(const std::string& suffix, const std::string& bytes)
      : name_("vd" + std::to_string(getpid()) + suffix),
        path_(std::string(vuSystem::GetDirectory(0)) + name_) {
    vutest::WriteFile(path_, bytes);
  }
  ~ExeFile() { std::remove(path_.c_str()); }
  const char* name() const { return name_.c_str(); }
  const std::string& path() const { return path_; }

 private:
  std::string name_;
  std::string path_;
};

}  // namespace drawtest
