// The window manager check through the Xlib SDL has opened (loaded at run time, so its
// functions are looked up in that library): an atom look-up, two property reads and two syncs,
// well under a millisecond on a local server.
#include "platform/sdl/x11_window_manager.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define VU_HAVE_XLIB 1
#endif

namespace sdldrv {

#if VU_HAVE_XLIB
namespace {

struct Xlib {
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getProperty = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XDefaultRootWindow) defaultRoot = nullptr;
  bool complete() const {
    return internAtom && getProperty && free && sync && setErrorHandler && defaultRoot;
  }
};

const Xlib& Functions() {
  static const Xlib x = [] {
    Xlib f;
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return f;
    f.internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom"));
    f.getProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(lib, "XGetWindowProperty"));
    f.free = reinterpret_cast<decltype(&XFree)>(dlsym(lib, "XFree"));
    f.sync = reinterpret_cast<decltype(&XSync)>(dlsym(lib, "XSync"));
    f.setErrorHandler =
        reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
    f.defaultRoot =
        reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(lib, "XDefaultRootWindow"));
    dlclose(lib);  // SDL still holds the library open
    return f;
  }();
  return x;
}

// A window left named by a manager that has since gone no longer exists: the read fails, quietly.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window the property on `of` names, or None.
Window NamedWindow(const Xlib& x, Display* d, Window of, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (x.getProperty(d, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) x.free(data);
  return named;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || SDL_strcmp(driver, "x11") != 0) return true;
  const Xlib& x = Functions();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!x.complete() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return true;
  Display* d = info.info.x11.display;
  const Atom check = x.internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no manager ever announced itself on this server
  const Window named = NamedWindow(x, d, x.defaultRoot(d), check);
  if (named == None) return false;
  x.sync(d, False);  // errors of earlier requests go to the handler they were made under
  XErrorHandler previous = x.setErrorHandler(IgnoreError);
  const Window self = NamedWindow(x, d, named, check);
  x.sync(d, False);
  x.setErrorHandler(previous);
  return self == named;
}
#else
bool WindowManagerRuns(SDL_Window*) { return true; }
#endif

}  // namespace sdldrv
