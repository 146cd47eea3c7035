// A surface: our own block of 16-bit pixels. Every blit, fill and lock on it is engine code,
// so drawing gives the same pixels on every backend.
#pragma once
#include <cstdint>
#include <vector>

namespace vuDraw {

struct Surface {
  int width = 0;
  int height = 0;
  int pitch = 0;             // pixels from one row to the next
  std::vector<uint16_t> pixels;
  uint16_t colorKey = 0;     // source colour key (a single pixel value)
  bool hasColorKey = false;
  int lockCount = 0;
  bool lost = false;         // tests raise it so the restore paths run

  uint16_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
  const uint16_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }
};

}  // namespace vuDraw
