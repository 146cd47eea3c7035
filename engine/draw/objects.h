// The draw-object table: every image the engine can draw, addressed by handle (0..1023), and
// its loaders (bitmap file beside the executable, then the embedded resource), colour keys and
// the recovery of lost surfaces. Handles outside the table are ignored by every operation.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/bmp.h"
#include "draw/surface.h"

namespace vuDraw {

// @addtogroup objects
// @{

inline constexpr int kDrawObjectCount = 1024;  // handles 0..1023
inline constexpr int kFirstLoadedObject = 4;  // 0..3 are the screen set-up's own sprites
inline constexpr int kMaxObjectName = 30;  // the longest name a loader takes, in bytes

// @}

// @addtogroup state
// @{

// One entry of the draw-object table: an image and what it takes to load it again.
struct DrawObject {
  std::unique_ptr<Surface> surface;  // the image; nullptr in a free entry
  char name[32] = {};  // empty: the entry is free; "*": a blank object
  int fromPack = 0;    // 1 when the image came from an image pack, else 0
  int memoryKind = 2;  // the memory kind a reload uses; every loader stores 2
  int colorKey = 0;  // COLORREF, or -1 for the image's own top-left pixel
  uint16_t width = 0;   // the image's width in pixels
  uint16_t height = 0;  // the image's height in pixels
};

// The draw-object table and the colour key new images get.
struct ObjectState {
  // On the heap, so resetting the whole draw state stays cheap.
  std::unique_ptr<DrawObject[]> drawObjects = std::make_unique<DrawObject[]>(kDrawObjectCount);
  int defaultColorKey = 0;  // the COLORREF new images get as their key (0: black)
  int keyFromTopLeft = 0;   // 1: new images get their own top-left pixel as the key instead
};

// @}

// @addtogroup objects
// @{

// Kind 2 puts the surface where the device prefers, other values in system memory. A loader or
// creator that fails shows the engine's error box (which raises ErrorRaised) and returns 0.

// Loads the BMP `name` from beside the executable (else the installed data folder, else the
// built-in resource of that name) into a free entry: its handle 4..1023, or 0 when the name is
// longer than 30 bytes, the table is full or no image of that name can be read.
int LoadObject(const char* name, int kind);
// A blank width x height object: its handle, or 0 when the table is full or no surface can be made.
int CreateObject(int width, int height, int kind);
// Loads `name` into the entry of `handle` in place of its image: 1, or 0 when the handle is
// outside the table (no box), the name is too long or the image cannot be read.
int SwapObject(const char* name, int handle, int kind);
void ReleaseObject(int handle);  // frees the entry; a free entry or bad handle: nothing
// The colour key objects get from now on: a COLORREF (the default, 0, is black).
void SetDefaultColorKey(int colorRef);
void UseTopLeftColorKey();  // objects get their own top-left pixel as the key from now on
// Sets an object's key (COLORREF, -1: its top-left pixel): the device's result, or
// kDdErrInvalidObject for a free entry or bad handle.
int SetObjectColorKey(int handle, int colorRef);
int SetObjectColorKeyTopLeft(int handle);  // SetObjectColorKey(handle, -1)
// Gives `destination` the key pixel of `source`: the device's result, kDdErrInvalidObject for
// a free entry or bad handle on either side.
int CopyColorKey(int destination, int source);
// Reloads every object whose surface was lost (files, resources, packs); blank ones come back
// empty.
void RestoreSurfaces();

// ---- shared with the screen set-up, the blits and the image packs ----------------------------

// The table entry of a handle, or nullptr outside 0..1023.
DrawObject* ObjectAt(int handle);
// The pixels of a handle's picture, to read or paint; nullptr for a free entry or a handle
// outside 0..1023.
Surface* ObjectSurface(int handle);
// @cond internal
// A surface in the display's format for a memory kind (2: the device's choice, else system
// memory).
std::unique_ptr<Surface> CreateObjectSurface(int width, int height, int kind);
// The entry as a free one: no surface, empty name, fromPack 0, memoryKind 2, key 0, size 0.
void ResetObjectEntry(DrawObject* entry);

// The pixel value that stands for a COLORREF in the surface's format; -1 gives the surface's
// top-left pixel. 0xFFFFFFFF when the surface cannot be locked.
uint32_t ColorToPixel(Surface* surface, int colorRef);
// Gives the surface the key pixel of a COLORREF (-1: its top-left pixel): the device's result,
// kDdErrInvalidObject for a NULL surface.
int ApplyColorKey(Surface* surface, int colorRef);
// Stretches the bitmap's rectangle (sx, sy) of sw x sh (0: the bitmap's width or height) over
// the whole surface: kDdOk, kDdErrGeneric for a NULL argument, kDdErrSurfaceLost when lost.
int CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int sx, int sy, int sw, int sh);
// The built-in bitmap resource named path, else the BMP file at path, as a new surface of the
// memory kind, its size stored in *width and *height; nullptr when neither can be read.
std::unique_ptr<Surface> LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                           int kind);

// Images that came from an image pack are reloaded through the pack reader, which installs
// itself here; without one such entries stay restored but blank.
using PackReloader = int (*)(const char* name, int handle, int kind);
void SetPackReloader(PackReloader reloader);  // nullptr: no pack reader
// @endcond

// @}


}  // namespace vuDraw
