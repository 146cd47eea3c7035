// How the sdl driver shows a finished picture: by default our own scaler into the window's
// surface (no OpenGL; shared memory on X11), or SDL's renderer with a streaming texture when the
// user asks for it (VU_RENDERER=gpu, or SDL_RENDER_DRIVER set). Each falls back to the other.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/types.h"

namespace sdlpresent {

// Starts showing a width x height picture in window; wholeMultiples keeps the scale whole.
// False (with a line on standard error) when neither way works.
bool Start(SDL_Window* window, int width, int height, bool wholeMultiples);
void Stop();  // lets go of what Start took; the window stays
void Present(const uint16_t* pixels, int width, int height, int pitchPixels,
             const vuPlatform::PixelFormat& format);
// The window changed size: the next present redraws the bars and shows all.
void WindowChanged();
// The window was uncovered, raised or shown again (the system lost what it held of it): the
// last picture presented is shown again, bars and all, by RepaintIfExposed. Several exposures
// in one burst of events give one repaint; nothing is done while none comes.
void WindowExposed();
void RepaintIfExposed();
SDL_Window* Window();  // the window Start was given (nullptr when stopped)
// A point of the window (in its own units) as a point of the picture, and back.
void WindowToPicture(int x, int y, int* px, int* py);
void PictureToWindow(int x, int y, int* wx, int* wy);

}  // namespace sdlpresent
