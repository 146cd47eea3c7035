// Helpers for the tests of the game's built-in resources: the built-in table registered, its
// bytes as strings, little-endian reads, and a plain reader of 24-bit bottom-up bitmaps.
#pragma once
#include <cstdint>
#include <string>

#include "resources/layout.h"
#include "resources/resources.h"
#include "support/vutest.h"

namespace restest {

inline std::string Builtin(int type, const char* name) {
  RegisterGameResources();
  const vuSystem::Resource* r = vuSystem::FindResource(type, name);
  return r ? std::string(reinterpret_cast<const char*>(r->data), r->size) : std::string();
}

inline uint32_t Le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s.at(at + i));
  return v;
}

struct Rgb {
  int r, g, b;
  bool Black() const { return r == 0 && g == 0 && b == 0; }
};

// A 24-bit bottom-up BMP with a 40-byte header and no colour table; pixels read top-down.
class Picture {
 public:
  explicit Picture(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Valid() const {
    return bytes_.size() >= 54 && bytes_.compare(0, 2, "BM") == 0 && Le(bytes_, 14, 4) == 40 &&
           Le(bytes_, 10, 4) == 54 && Le(bytes_, 26, 2) == 1 && Le(bytes_, 28, 2) == 24 &&
           Le(bytes_, 30, 4) == 0 && Le(bytes_, 46, 4) == 0 &&
           static_cast<int32_t>(Le(bytes_, 22, 4)) > 0 &&
           bytes_.size() == 54 + Stride() * static_cast<size_t>(Height()) &&
           Le(bytes_, 2, 4) == bytes_.size();
  }
  int Width() const { return static_cast<int>(Le(bytes_, 18, 4)); }
  int Height() const { return static_cast<int>(Le(bytes_, 22, 4)); }
  Rgb At(int x, int y) const {
    const size_t at =
        54 + Stride() * static_cast<size_t>(Height() - 1 - y) + 3 * static_cast<size_t>(x);
    return {static_cast<uint8_t>(bytes_[at + 2]), static_cast<uint8_t>(bytes_[at + 1]),
            static_cast<uint8_t>(bytes_[at])};
  }
  bool AnyInk(const layout::Box& b) const {
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x)
        if (!At(x, y).Black()) return true;
    return false;
  }
  // The pixels of a box as one string, to tell animation frames apart.
  std::string Cells(const layout::Box& b) const {
    std::string s;
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        const Rgb p = At(x, y);
        s += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
      }
    return s;
  }

 private:
  size_t Stride() const { return (static_cast<size_t>(Width()) * 3 + 3) & ~size_t{3}; }
  std::string bytes_;
};

inline Picture BuiltinPicture(const char* name) {
  return Picture(Builtin(vuSystem::kResourceBitmap, name));
}

inline std::string BinaryFile(const char* name) {
  return vutest::ReadFile(std::string(VU_BINARY_DIR) + "/" + name);
}

}  // namespace restest
