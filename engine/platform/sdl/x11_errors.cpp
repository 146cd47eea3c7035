// X protocol errors kept from ending the program. Xlib's own handler ends the process on any
// error, even a request that names a window the server has just destroyed (seen when a box
// closes during shutdown). Xlib is SDL's, loaded at run time, so its handler is set through the
// library SDL opened, and only on SDL's x11 driver.
#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define VU_HAVE_XLIB 1
#endif

namespace sdldrv {

#if VU_HAVE_XLIB
namespace {

std::atomic<int> reported{0};

// A protocol error is said on standard error (the first few) and the program goes on; an I/O
// error (the server gone) still ends it through Xlib's other handler.
int SayXError(Display*, XErrorEvent* e) {
  if (reported.fetch_add(1) < 3)
    std::fprintf(stderr, "vu: X error %d of request %d (resource 0x%lx); going on\n", e->error_code,
                 e->request_code, static_cast<unsigned long>(e->resourceid));
  return 0;
}

}  // namespace

void KeepXErrorsFromEndingTheProgram() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (lib == nullptr) return;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "XSetErrorHandler"))) set(SayXError);
  dlclose(lib);  // SDL still holds the library open
}
#else
void KeepXErrorsFromEndingTheProgram() {}
#endif

}  // namespace sdldrv
