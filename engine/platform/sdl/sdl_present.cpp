// The sdl driver's presentation. The window surface way widens and scales the 16-bit picture
// with our own scaler straight into the surface SDL shows (XShm on X11): no OpenGL to load, and
// only the picture's rectangle goes to the display each frame; the bars are drawn when the
// surface is new. The renderer way uploads to a streaming texture and lets SDL scale it.
#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/frame_scale.h"
#include "platform/threads.h"
#include "platform/trace.h"

namespace sdlpresent {
namespace {

using vuPlatform::FrameRect;

struct State {
  SDL_Window* window = nullptr;
  int width = 640;  // the picture's size, until a present says otherwise
  int height = 480;
  bool wholeMultiples = false;
  // ---- window surface
  bool surfaceWay = false;
  SDL_Surface* surface = nullptr;  // the surface the bars were drawn in
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  bool changed = true;        // redraw the bars and show the whole surface next time
  bool direct = false;        // the surface holds 8-bit channels in 32-bit words
  uint32_t surfaceFormat = 0;  // SDL's name of the surface's layout
  int tableFormat = -1;       // the source layout the colour table was built for (0: 565, 1: 555)
  vuPlatform::ColourTable colours;  // built when the surface or the source layout changes
  vuPlatform::FrameScaler scaler;
  std::vector<uint32_t> staging;  // widened pixels for a surface of another layout
  // ---- renderer
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  uint32_t textureFormat = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  // ---- the last picture presented, shown again when the window is uncovered or raised
  std::vector<uint16_t> last;  // rows of `width` pixels, no padding
  int lastWidth = 0;
  int lastHeight = 0;
  vuPlatform::PixelFormat lastFormat{};
  bool repaintPending = false;
};
State st;

void TraceWay(const char* name) {
  if (!vuPlatform::StartupTraceOn()) return;
  std::string step = std::string("renderer ready: ") + name;
  vuPlatform::TraceStartup(step.c_str());
}

// ---- window surface ----------------------------------------------------------------------------

// A new or resized surface: where the picture goes, how its pixels are laid out, black bars
// (unless the surface was just painted black in the background).
void TakeSurface(SDL_Surface* s, bool painted) {
  st.surface = s;
  st.surfaceWidth = s->w;
  st.surfaceHeight = s->h;
  st.changed = false;
  const SDL_PixelFormat* f = s->format;
  const bool direct = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  st.direct = direct;
  if (f->format != st.surfaceFormat) st.tableFormat = -1;  // the table holds the old layout
  st.surfaceFormat = f->format;
  st.scaler.Prepare(st.width, st.height,
                    vuPlatform::FitPicture(st.width, st.height, s->w, s->h, st.wholeMultiples));
  if (!direct) st.staging.assign(static_cast<size_t>(s->w) * s->h, 0);
  if (!painted) SDL_FillRect(s, nullptr, SDL_MapRGB(f, 0, 0, 0));
}

// The first writes to a new surface's memory cost a page fault each, tens of milliseconds for a
// large window on a slow machine; a helper thread paints it black while the game loads, and the
// first present waits for it.
vuPlatform::ThreadId painter = 0;
SDL_Surface* painted = nullptr;  // the surface the painter filled, once it has been waited for

void WaitForPainter() {
  vuPlatform::JoinThread(painter);
  painter = 0;
}

bool StartSurface() {
  // SDL_FRAMEBUFFER_ACCELERATION is "0" unless the user set it (sdl.cpp): no OpenGL here.
  SDL_Surface* s = SDL_GetWindowSurface(st.window);
  if (s == nullptr) return false;
  st.surfaceWay = true;
  st.surface = s;
  st.surfaceWidth = s->w;
  st.surfaceHeight = s->h;
  st.scaler.Prepare(st.width, st.height,
                    vuPlatform::FitPicture(st.width, st.height, s->w, s->h, st.wholeMultiples));
  st.changed = true;  // the first present lays the surface out and shows all of it
  // The helper touches memory only, no SDL: black as a 32-bit word, or all bits clear; any
  // other surface is painted by the first present.
  const uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
  const bool words = s->format->BytesPerPixel == 4;
  if (words || black == 0) {
    painted = s;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    const int w = s->w, h = s->h, pitch = s->pitch;
    painter = vuPlatform::StartThread("vu paint", [pixels, w, h, pitch, black, words] {
      for (int y = 0; y < h; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        if (words) std::fill_n(reinterpret_cast<uint32_t*>(row), w, black);
        else std::memset(row, 0, static_cast<size_t>(pitch));
      }
      vuPlatform::TraceStartup("window surface painted");
    });
  }
  TraceWay("window surface");
  return true;
}

void BuildTable(bool rgb555) {
  const int wanted = rgb555 ? 1 : 0;
  if (st.tableFormat == wanted) return;
  st.tableFormat = wanted;
  const SDL_PixelFormat* f = st.surface->format;
  if (st.direct)
    vuPlatform::BuildColourTable(&st.colours, rgb555, f->Rshift, f->Gshift, f->Bshift, f->Amask);
  else  // widened to XRGB8888 first, then converted by SDL
    vuPlatform::BuildColourTable(&st.colours, rgb555, 16, 8, 0, 0);
}

void PresentToSurface(const uint16_t* pixels, int width, int height, int pitchPixels,
                      const vuPlatform::PixelFormat& format) {
  // A minimised or hidden window shows nothing, and some systems give it no surface.
  if (SDL_GetWindowFlags(st.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  WaitForPainter();
  SDL_Surface* s = SDL_GetWindowSurface(st.window);
  if (s == nullptr) return;
  const bool fresh = st.changed || s != st.surface || s->w != st.surfaceWidth ||
                     s->h != st.surfaceHeight || width != st.width || height != st.height;
  if (fresh) {
    st.width = width;
    st.height = height;
    TakeSurface(s, s == painted && s->w == st.surfaceWidth && s->h == st.surfaceHeight);
  }
  painted = nullptr;
  BuildTable(vuPlatform::IsRgb555(format));
  const FrameRect& r = st.scaler.rect();
  if (r.w <= 0 || r.h <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  if (st.direct) {
    st.scaler.Scale(pixels, pitchPixels, st.colours, static_cast<uint8_t*>(s->pixels), s->pitch);
  } else {
    auto* staging = reinterpret_cast<uint8_t*>(st.staging.data());
    const int stagingPitch = s->w * 4;
    st.scaler.Scale(pixels, pitchPixels, st.colours, staging, stagingPitch);
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XRGB8888,
                      staging + static_cast<ptrdiff_t>(r.y) * stagingPitch + r.x * 4,
                      stagingPitch, s->format->format,
                      static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(r.y) * s->pitch +
                          r.x * s->format->BytesPerPixel,
                      s->pitch);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (fresh) {
    SDL_UpdateWindowSurface(st.window);
  } else {
    const SDL_Rect area{r.x, r.y, r.w, r.h};
    SDL_UpdateWindowSurfaceRects(st.window, &area, 1);
  }
}

// ---- renderer ----------------------------------------------------------------------------------

bool StartRenderer() {
  st.renderer = SDL_CreateRenderer(st.window, -1, SDL_RENDERER_ACCELERATED);
  if (st.renderer == nullptr) st.renderer = SDL_CreateRenderer(st.window, -1, 0);
  if (st.renderer == nullptr) return false;
  SDL_RendererInfo info = {};
  SDL_GetRendererInfo(st.renderer, &info);
  TraceWay(info.name ? info.name : "?");
  // The logical size keeps the picture's shape with black bars, measured against the output's
  // real pixels (HiDPI), and maps the mouse back to the picture.
  SDL_RenderSetLogicalSize(st.renderer, st.width, st.height);
  SDL_RenderSetIntegerScale(st.renderer, st.wholeMultiples ? SDL_TRUE : SDL_FALSE);
  SDL_SetRenderDrawColor(st.renderer, 0, 0, 0, 255);
  SDL_RenderClear(st.renderer);
  SDL_RenderPresent(st.renderer);
  return true;
}

// The back buffer goes to a streaming texture of its own pixel format (no conversion on our
// side), drawn with nearest-pixel scaling into the logical size's rectangle.
void PresentToRenderer(const uint16_t* pixels, int width, int height, int pitchPixels,
                       const vuPlatform::PixelFormat& format) {
  const uint32_t wanted =
      vuPlatform::IsRgb555(format) ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  if (st.texture == nullptr || st.textureFormat != wanted || st.textureWidth != width ||
      st.textureHeight != height) {
    if (st.texture) SDL_DestroyTexture(st.texture);
    st.texture = SDL_CreateTexture(st.renderer, wanted, SDL_TEXTUREACCESS_STREAMING, width, height);
    st.textureFormat = wanted;
    st.textureWidth = width;
    st.textureHeight = height;
    if (st.texture == nullptr) return;
    SDL_SetTextureScaleMode(st.texture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(st.texture, nullptr, pixels, pitchPixels * 2);
  SDL_RenderClear(st.renderer);
  SDL_RenderCopy(st.renderer, st.texture, nullptr, nullptr);
  SDL_RenderPresent(st.renderer);
}

// SDL's renderer when the user names one (SDL_RENDER_DRIVER) or asks with VU_RENDERER=gpu.
bool RendererWanted() {
  const char* ours = SDL_getenv("VU_RENDERER");
  if (ours != nullptr && *ours != '\0') {
    if (SDL_strcmp(ours, "gpu") == 0) return true;
    if (SDL_strcmp(ours, "surface") == 0) return false;
    std::fprintf(stderr, "%s: VU_RENDERER=%s is not known (surface or gpu); using surface\n",
                 program_invocation_short_name, ours);
    return false;
  }
  const char* sdls = SDL_getenv("SDL_RENDER_DRIVER");
  return sdls != nullptr && *sdls != '\0';
}

}  // namespace

bool Start(SDL_Window* window, int width, int height, bool wholeMultiples) {
  Stop();
  st.window = window;
  st.width = width;
  st.height = height;
  st.wholeMultiples = wholeMultiples;
  const bool renderer = RendererWanted();
  if (renderer ? StartRenderer() : StartSurface()) return true;
  if (renderer ? StartSurface() : StartRenderer()) return true;
  std::fprintf(stderr, "%s: cannot show the picture (no window surface and no renderer): %s\n",
               program_invocation_short_name, SDL_GetError());
  Stop();
  return false;
}

void Stop() {
  WaitForPainter();
  painted = nullptr;
  if (st.texture) SDL_DestroyTexture(st.texture);
  if (st.renderer) SDL_DestroyRenderer(st.renderer);
  st = State{};
}

namespace {
void Show(const uint16_t* pixels, int width, int height, int pitchPixels,
          const vuPlatform::PixelFormat& format) {
  if (st.surfaceWay)
    PresentToSurface(pixels, width, height, pitchPixels, format);
  else if (st.renderer)
    PresentToRenderer(pixels, width, height, pitchPixels, format);
}
}  // namespace

void Present(const uint16_t* pixels, int width, int height, int pitchPixels,
             const vuPlatform::PixelFormat& format) {
  if (pixels == nullptr || st.window == nullptr || width <= 0 || height <= 0) return;
  // A copy of the picture, kept for the window's repaint: the game's back buffer is its own to
  // draw in, and a picture that is shown again must be the one that was shown.
  const size_t row = static_cast<size_t>(width);
  st.last.resize(row * static_cast<size_t>(height));
  uint16_t* to = st.last.data();
  for (int y = 0; y < height; ++y, to += row, pixels += pitchPixels)
    std::memcpy(to, pixels, row * sizeof(uint16_t));
  st.lastWidth = width;
  st.lastHeight = height;
  st.lastFormat = format;
  st.repaintPending = false;
  Show(st.last.data(), width, height, width, format);
}

void WindowChanged() { st.changed = true; }

void WindowExposed() {
  st.changed = true;
  st.repaintPending = true;
}

void RepaintIfExposed() {
  if (!st.repaintPending) return;
  st.repaintPending = false;
  if (st.window == nullptr || st.last.empty()) return;
  Show(st.last.data(), st.lastWidth, st.lastHeight, st.lastWidth, st.lastFormat);
}

SDL_Window* Window() { return st.window; }

// Window units are the window's size as SDL reports it; the surface may have more pixels (HiDPI).
namespace {
void Units(int* unitsW, int* unitsH, int* pixelsW, int* pixelsH) {
  SDL_GetWindowSize(st.window, unitsW, unitsH);
  *pixelsW = st.surfaceWidth > 0 ? st.surfaceWidth : *unitsW;
  *pixelsH = st.surfaceHeight > 0 ? st.surfaceHeight : *unitsH;
  if (*unitsW <= 0 || *pixelsW <= 0) *unitsW = *pixelsW = 1;
  if (*unitsH <= 0 || *pixelsH <= 0) *unitsH = *pixelsH = 1;
}
}  // namespace

// SDL's renderer maps the mouse events to its logical size itself.
void WindowToPicture(int x, int y, int* px, int* py) {
  *px = x;
  *py = y;
  if (!st.surfaceWay) return;
  const FrameRect& r = st.scaler.rect();
  if (st.window == nullptr || r.w <= 0 || r.h <= 0) return;
  int uw = 0, uh = 0, pw = 0, ph = 0;
  Units(&uw, &uh, &pw, &ph);
  const int64_t sx = int64_t{x} * pw / uw, sy = int64_t{y} * ph / uh;
  *px = static_cast<int>((sx - r.x) * st.width / r.w);
  *py = static_cast<int>((sy - r.y) * st.height / r.h);
}

void PictureToWindow(int x, int y, int* wx, int* wy) {
  *wx = x;
  *wy = y;
  if (st.renderer) {
    SDL_RenderLogicalToWindow(st.renderer, static_cast<float>(x), static_cast<float>(y), wx, wy);
    return;
  }
  const FrameRect& r = st.scaler.rect();
  if (st.window == nullptr || r.w <= 0 || r.h <= 0) return;
  int uw = 0, uh = 0, pw = 0, ph = 0;
  Units(&uw, &uh, &pw, &ph);
  // The centre of the picture's pixel, in the surface, then in window units.
  const int64_t sx = r.x + (2 * int64_t{x} + 1) * r.w / (2 * int64_t{st.width});
  const int64_t sy = r.y + (2 * int64_t{y} + 1) * r.h / (2 * int64_t{st.height});
  *wx = static_cast<int>(sx * uw / pw);
  *wy = static_cast<int>(sy * uh / ph);
}

}  // namespace sdlpresent
