// What the pixel effects share: an area cut to the back buffer, the locked back buffer, five-bit
// components and the noise table's walk.
#pragma once
#include <cstdint>

#include "draw/primitives/pixel_effects_state.h"
#include "draw/surface.h"

namespace vuDraw {

struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The area cut to a width x height surface; false when nothing is left.
bool CutArea(int x, int y, int w, int h, int width, int height, Area* out);

// The back buffer locked for the effects with its tables, released when done; ok() is false when
// the lock is refused or the tables are missing (no 16-bit screen).
class LockedBack {
 public:
  LockedBack();
  ~LockedBack();
  LockedBack(const LockedBack&) = delete;
  LockedBack& operator=(const LockedBack&) = delete;
  bool ok() const { return surface_ != nullptr; }
  Surface& surface() const { return *surface_; }

 private:
  Surface* surface_ = nullptr;
};

// The walk's next position: one past the last, or a fresh start after entry 9999.
void AdvanceNoise(NoiseWalk* walk);

}  // namespace vuDraw
