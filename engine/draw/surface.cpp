// Surface creation, locks, loss and restore, and the source colour key. Allocation failures
// become a missing surface, never an exception across the engine.
#include "draw/surface.h"

#include <algorithm>
#include <new>

namespace vuDraw {

std::unique_ptr<Surface> CreateSurface(int width, int height, const vuPlatform::PixelFormat& format,
                                       bool systemMemory) {
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return {};
  // The side limit alone would let 8192 x 8192 through, which is 67,108,864 pixels; the area limit
  // of 16,777,216 stops at 8192 x 2048.
  if (static_cast<int64_t>(width) * height > kMaxSurfacePixels) return {};
  std::unique_ptr<Surface> surface(new (std::nothrow) Surface);
  if (!surface) return {};
  // Returning here also frees the Surface just made, so a caller never sees one without its
  // pixels.
  if (!surface->pixels.Allocate(static_cast<size_t>(width) * height)) return {};
  surface->width = width;
  surface->height = height;
  surface->pitch = width;
  surface->format = format;
  surface->systemMemory = systemMemory;
  return surface;
}

uint16_t* LockSurface(Surface* surface) {
  // A refused lock leaves lockCount alone, so it must not be paired with an UnlockSurface, which
  // would take away another holder's lock.
  if (surface == nullptr || surface->lost || surface->pixels.empty()) return nullptr;
  surface->lockCount++;
  return surface->pixels.data();
}

void UnlockSurface(Surface* surface) {
  if (surface != nullptr && surface->lockCount > 0) surface->lockCount--;
}

bool IsSurfaceLost(const Surface* surface) { return surface != nullptr && surface->lost; }

int RestoreSurface(Surface* surface) {
  if (surface == nullptr) return kDdErrInvalidObject;
  if (!surface->lost) return kDdOk;
  // Only the contents are cleared: the pixel block, colour key and lock count stay as they were.
  std::fill(surface->pixels.begin(), surface->pixels.end(), 0);
  surface->lost = false;
  return kDdOk;
}

int SetSurfaceColorKey(Surface* surface, uint16_t key) {
  if (surface == nullptr) return kDdErrInvalidObject;
  surface->colorKey = key;
  // Zero is a valid key, so a separate flag tells "key 0" from "no key".
  surface->hasColorKey = true;
  return kDdOk;
}

int GetSurfaceColorKey(const Surface* surface, uint16_t* key) {
  if (surface == nullptr) return kDdErrInvalidObject;
  // On failure *key is left unwritten.
  if (!surface->hasColorKey) return kDdErrNoColorKey;
  *key = surface->colorKey;
  return kDdOk;
}

}  // namespace vuDraw
