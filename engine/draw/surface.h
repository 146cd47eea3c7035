// A surface: our own block of 16-bit pixels. Every blit, fill and lock on it is engine code,
// so drawing gives the same pixels on every backend. This file also holds the answers the
// display device gives (result codes) and the surface's own operations: create, lock, restore
// and the source colour key.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/pixel_block.h"
#include "platform/types.h"

namespace vuDraw {

// @addtogroup objects
// @{

// A block of 16-bit pixels in the display's format, row after row.
struct Surface {
  int width = 0;                   // in pixels
  int height = 0;                  // in rows
  int pitch = 0;                   // pixels from one row to the next
  PixelBlock pixels;               // height x pitch pixels
  uint16_t colorKey = 0;           // source colour key (a single pixel value)
  bool hasColorKey = false;        // true once a key was set
  int lockCount = 0;               // locks not yet unlocked
  bool lost = false;               // tests raise it so the restore paths run
  bool systemMemory = false;       // placement asked for; drawing is the same either way
  vuPlatform::PixelFormat format;  // the display's format when the surface was made

  // The first pixel of row y; the caller keeps y inside 0..height-1.
  uint16_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
  // As Row, for a surface that is only read.
  const uint16_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }
};

// Results of surface operations, with the values the display device answered with, so that
// callers comparing against them (and logs) read the same.

inline constexpr int kDdOk = 0;  // done
inline constexpr int kDdErrGeneric = static_cast<int>(0x80004005u);        // any other failure
inline constexpr int kDdErrInvalidObject = static_cast<int>(0x88760082u);  // no such surface
inline constexpr int kDdErrInvalidRect = static_cast<int>(0x88760096u);    // outside a surface
inline constexpr int kDdErrNoColorKey = static_cast<int>(0x887600D7u);     // no key was set
inline constexpr int kDdErrSurfaceLost = static_cast<int>(0x887601C2u);    // restore it first

// The largest surface side and area the engine makes; larger requests fail like a device
// that has no memory for them, so outside sizes can never ask for gigabytes.
inline constexpr int kMaxSurfaceSide = 8192;
inline constexpr int64_t kMaxSurfacePixels = 16 * 1024 * 1024;  // width x height at most

// @}

// @cond internal
// A new surface of the given size in the given format, contents zero; nullptr when the size
// is not positive, too large, or the memory cannot be had.
std::unique_ptr<Surface> CreateSurface(int width, int height, const vuPlatform::PixelFormat& format,
                                       bool systemMemory);

// Lock gives the first pixel of the whole surface, or nullptr when the surface is missing or
// lost; every successful Lock is paired with one Unlock.
uint16_t* LockSurface(Surface* surface);
void UnlockSurface(Surface* surface);  // one lock fewer; a null or unlocked surface: nothing

bool IsSurfaceLost(const Surface* surface);  // true for a lost surface, false for null
// Brings a lost surface back; its memory comes back cleared, as lost video memory does.
// Harmless on a surface that is not lost.
int RestoreSurface(Surface* surface);

// The pixel value left out by keyed copies: kDdOk, kDdErrInvalidObject for a null surface.
int SetSurfaceColorKey(Surface* surface, uint16_t key);
// Stores the key in *key: kDdOk, kDdErrNoColorKey without one, kDdErrInvalidObject for null.
int GetSurfaceColorKey(const Surface* surface, uint16_t* key);

// @endcond

}  // namespace vuDraw
