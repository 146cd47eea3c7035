// Whether a window manager looks after a window's X display. SDL's full-screen switch on X11 is
// a request to the window manager, after which SDL waits up to 100 ms for the window to change;
// with no manager nothing ever changes, so the driver covers the display itself instead.
#pragma once
#include <SDL.h>

namespace sdldrv {

// False only for a window on SDL's x11 driver whose display has no window manager that follows
// the desktop conventions (the root's _NET_SUPPORTING_WM_CHECK names a window that names
// itself); true on every other driver, and whenever the question cannot be asked.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace sdldrv
