// Built-in pictures decoded ahead: a game names the pictures its start-up loads, and a thread
// decodes them into surfaces while the backend starts and the window is made. LoadObject of
// such a built-in picture takes the surface over instead of decoding it again.
#pragma once
#include <memory>

#include "base/system.h"
#include "draw/surface.h"

namespace vuDraw {

// @cond internal

// Starts decoding the named built-in bitmaps (names the resource table does not hold are
// skipped) on a thread, in the given format. Pictures prepared before and not taken are
// released first. Nothing starts for an empty list.
void PrepareStartupPictures(const char* const* names, int count,
                            const vuPlatform::PixelFormat& format);
// The prepared surface of that resource, waiting for it when its decoding is not finished;
// nullptr when it was not prepared, has been taken already, did not decode or was decoded in
// another format (the caller then decodes it the ordinary way).
std::unique_ptr<Surface> TakePreparedPicture(const vuSystem::Resource& resource,
                                             const vuPlatform::PixelFormat& format);
// Stops the thread (the picture being decoded is finished first), waits for it and frees
// every prepared picture not taken. Harmless when nothing was prepared.
void ReleasePreparedPictures();
int PreparedPictureCount();  // prepared pictures decoded and not taken yet, for tests

// @endcond

}  // namespace vuDraw
