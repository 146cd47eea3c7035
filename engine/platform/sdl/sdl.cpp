// The sdl driver: one SDL2 window, SDL events translated to the engine's message kinds, the
// keyboard read through a virtual-key <-> scancode table, message boxes (SDL's, or the engine's
// own where SDL's cannot show Japanese: sdl_box.cpp), and the finished back buffer shown scaled
// to the window with black bars (sdl_present.cpp).
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/keys.h"
#include "platform/audio_backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_box.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_window_manager.h"
#include "platform/trace.h"

namespace sdldrv {
using vuPlatform::Message;

struct State {
  SDL_Window* window = nullptr;
  int width = 640;
  int height = 480;
  int scale = 0;
  bool fullScreen = true;
  uint32_t userEvent = 0;
  uint64_t nextVblank = 0;
  bool cursorConfined = false;
};
State sdl;

// ---- virtual keys ------------------------------------------------------------------------------

int VirtualKeyFromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 0x61 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return 0x60;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    case SDL_SCANCODE_TAB: return 0x09;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return 0x12;
    case SDL_SCANCODE_PAUSE: return 0x13;
    case SDL_SCANCODE_CAPSLOCK: return 0x14;
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_SPACE: return 0x20;
    case SDL_SCANCODE_PAGEUP: return 0x21;
    case SDL_SCANCODE_PAGEDOWN: return 0x22;
    case SDL_SCANCODE_END: return 0x23;
    case SDL_SCANCODE_HOME: return 0x24;
    case SDL_SCANCODE_LEFT: return 0x25;
    case SDL_SCANCODE_UP: return 0x26;
    case SDL_SCANCODE_RIGHT: return 0x27;
    case SDL_SCANCODE_DOWN: return 0x28;
    case SDL_SCANCODE_INSERT: return 0x2D;
    case SDL_SCANCODE_DELETE: return 0x2E;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x6A;
    case SDL_SCANCODE_KP_PLUS: return 0x6B;
    case SDL_SCANCODE_KP_MINUS: return 0x6D;
    case SDL_SCANCODE_KP_PERIOD: return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE: return 0x6F;
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    default: return 0;
  }
}

// The scancodes whose state makes a virtual key read as down (Shift, Ctrl, Alt and Enter have
// two), built once from the scancode table so a poll is two array reads.
struct ScancodePair {
  SDL_Scancode codes[2] = {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
};

const ScancodePair* ScancodesByVirtualKey() {
  static const auto* table = [] {
    auto* t = new ScancodePair[256];
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
      int vk = VirtualKeyFromScancode(static_cast<SDL_Scancode>(sc));
      if (vk <= 0 || vk > 255) continue;
      SDL_Scancode* slot = t[vk].codes;
      if (slot[0] == SDL_SCANCODE_UNKNOWN) slot[0] = static_cast<SDL_Scancode>(sc);
      else if (slot[1] == SDL_SCANCODE_UNKNOWN) slot[1] = static_cast<SDL_Scancode>(sc);
    }
    return t;
  }();
  return table;
}

// ---- game controllers --------------------------------------------------------------------------

// Controllers are polled, never followed through events: their motion events are switched off
// so they do not pile up in the queue, and every read updates SDL's devices first, which also
// finds devices plugged in or pulled out since the last read. SDL's controller part starts at the
// first read after the first present (its device search and mapping table cost milliseconds the
// first frame does not need); a controller there from the start then reads as plugged in.
struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID instance = -1;
  vuPlatform::JoystickReading reading;
};
Pad pads[vuPlatform::kJoystickCount];
uint32_t padAttachments = 0;
bool controllersUp = false;
bool controllersStarted = false;  // started once per Init, after the first present
bool framePresented = false;

void StartControllers() {
  controllersStarted = true;
  vuPlatform::AwaitSdlAudioOpen();
  // SDL reads SDL_GAMECONTROLLERCONFIG itself when its controller part starts.
  controllersUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersUp) return;
  SDL_GameControllerEventState(SDL_IGNORE);
  SDL_JoystickEventState(SDL_IGNORE);
}

void StopControllers() {
  for (Pad& pad : pads) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }
  if (controllersUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersUp = false;
  controllersStarted = false;
  framePresented = false;
}

// SDL's -32768..32767 onto 0..65535 with rest at 32767, both ends reaching the range's ends.
int AxisPosition(SDL_GameController* c, SDL_GameControllerAxis axis) {
  const long v = SDL_GameControllerGetAxis(c, axis);
  const long centre = vuPlatform::kJoystickCentre;
  return static_cast<int>(v < 0 ? centre + v * 32767 / 32768 : centre + v * 32768 / 32767);
}

void ReadPad(Pad& pad) {
  pad.reading.x = AxisPosition(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
  pad.reading.y = AxisPosition(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
  uint32_t bits = 0;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < vuPlatform::kJoystickButtonCount; ++b)
    if (SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)))
      bits |= 1u << b;
  pad.reading.buttons = bits;
}

bool InAnySlot(SDL_JoystickID instance) {
  for (const Pad& pad : pads)
    if (pad.controller && pad.instance == instance) return true;
  return false;
}

// Empties the slots whose device has gone, then gives each empty slot the first controller
// not yet in a slot; a device taken now keeps its present position as its rest.
void RefreshSlots() {
  for (Pad& pad : pads) {
    if (pad.controller && !SDL_GameControllerGetAttached(pad.controller)) {
      SDL_GameControllerClose(pad.controller);
      pad = Pad{};
    }
  }
  int count = SDL_NumJoysticks();
  for (Pad& pad : pads) {
    if (pad.controller) continue;
    for (int i = 0; i < count; ++i) {
      if (!SDL_IsGameController(i) || InAnySlot(SDL_JoystickGetDeviceInstanceID(i))) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c == nullptr) continue;
      pad.controller = c;
      pad.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      ReadPad(pad);
      pad.reading.attachment = ++padAttachments;
      pad.reading.restX = pad.reading.x;
      pad.reading.restY = pad.reading.y;
      break;
    }
  }
}

bool ReadJoystick(int id, vuPlatform::JoystickReading* out) {
  if (!controllersStarted) {
    if (!framePresented) return false;
    StartControllers();
  }
  if (!controllersUp) return false;
  SDL_GameControllerUpdate();
  RefreshSlots();
  Pad& pad = pads[id];
  if (pad.controller == nullptr) return false;
  ReadPad(pad);
  *out = pad.reading;
  return true;
}

// ---- window ----------------------------------------------------------------------------------

// Every hint is set here, before any thread of ours starts: SDL's hints have no lock, and the
// early audio open reads them while the window is made. The window surface is shown without a
// renderer of SDL's own, which would load OpenGL (a user's SDL_FRAMEBUFFER_ACCELERATION still
// wins); SDL's renderer, when chosen, scales by the nearest pixel.
void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are the engine's (end_signals.h): it ends the program as a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

bool Init() {
  SetHints();
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "%s: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                 program_invocation_short_name);
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "%s: cannot open the display: %s\n", program_invocation_short_name,
                 SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; unless asked for by name,
  // that is no display at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && (wanted == nullptr || SDL_strcmp(wanted, driver) != 0)) {
    std::fprintf(stderr, "%s: cannot open the display: no display found (is DISPLAY or WAYLAND_DISPLAY set?)\n",
                 program_invocation_short_name);
    SDL_Quit();
    return false;
  }
  KeepXErrorsFromEndingTheProgram();
  sdl = State{};
  sdl.userEvent = SDL_RegisterEvents(1);
  return true;
}

void Quit() {
  StopControllers();
  sdlpresent::Stop();
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl = State{};
  SDL_Quit();
}

void LetTimePass(uint32_t) {}  // the real clock moves on its own

uint64_t Nanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// The millisecond counter starts with the program, as the original's did on a freshly started
// machine: counted from boot, an idle wait slot (999999999 ms ahead) reads as over after 11.6
// days of uptime. It still wraps at 2^32.
uint64_t clockOrigin = Nanoseconds();

uint32_t Milliseconds() { return static_cast<uint32_t>((Nanoseconds() - clockOrigin) / 1000000u); }

// Windowed size: the given scale, or the largest whole multiple that fits nine tenths of the
// desktop.
int WindowScale() {
  if (sdl.scale > 0) return sdl.scale;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
  int scale = 1;
  while ((scale + 1) * sdl.width * 10 <= mode.w * 9 && (scale + 1) * sdl.height * 10 <= mode.h * 9)
    ++scale;
  return scale;
}

// Full screen also places the window over its whole display itself: an X server without a
// window manager ignores the full-screen request, and the picture would be cut to the window.
void CoverDisplay() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl.window), &bounds) != 0) return;
  SDL_SetWindowPosition(sdl.window, bounds.x, bounds.y);
  SDL_SetWindowSize(sdl.window, bounds.w, bounds.h);
}

void ApplyWindowMode() {
  if (sdl.fullScreen) {
    CoverDisplay();
    if (WindowManagerRuns(sdl.window))
      SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(sdl.window, 0);
  int scale = WindowScale();
  SDL_SetWindowSize(sdl.window, sdl.width * scale, sdl.height * scale);
  SDL_SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool CreateWindow(const char* title, int width, int height,
                  const vuPlatform::WindowOptions& options) {
  sdl.width = width;
  sdl.height = height;
  sdl.scale = options.scale;
  sdl.fullScreen = options.fullScreen;
  // The window is made hidden and shown once it is set up, so that a full screen nobody would
  // grant is let go of before it appears.
  uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (sdl.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int scale = WindowScale();
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 width * scale, height * scale};
  // A full-screen window is made over its whole display from the start: the window SDL makes
  // has the size given here, and without a window manager nothing enlarges it later.
  if (sdl.fullScreen) SDL_GetDisplayBounds(0, &place);
  sdl.window = SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags);
  if (sdl.window == nullptr) {
    std::fprintf(stderr, "%s: cannot create the window: %s\n", program_invocation_short_name,
                 SDL_GetError());
    return false;
  }
  vuPlatform::TraceStartup("window opened");
  // Without a window manager the window over the whole display is the full screen already;
  // SDL's request, made when the window is shown, would only hold the first frame back by
  // SDL's 100 ms wait for a change. Let go of while hidden, it is never made.
  if (sdl.fullScreen) {
    const bool managed = WindowManagerRuns(sdl.window);
    if (!managed) SDL_SetWindowFullscreen(sdl.window, 0);
    vuPlatform::TraceStartup(managed
                                 ? "full screen asked of the window manager"
                                 : "full screen: no window manager, the window covers the display");
  }
  if (!sdlpresent::Start(sdl.window, width, height, options.scale > 0)) {
    SDL_DestroyWindow(sdl.window);
    sdl.window = nullptr;
    return false;
  }
  SDL_ShowWindow(sdl.window);
  SDL_RaiseWindow(sdl.window);
  vuPlatform::TraceStartup("window shown");
  return true;
}

void DestroyWindow() {
  if (sdl.window == nullptr) return;
  sdlpresent::Stop();
  SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
  vuPlatform::PostMessage(vuPlatform::kMsgDestroy);
}

void RaiseWindow() {
  if (sdl.window == nullptr) return;
  SDL_RestoreWindow(sdl.window);
  SDL_RaiseWindow(sdl.window);
}

void MinimizeWindow() {
  if (sdl.window) SDL_MinimizeWindow(sdl.window);
}

void SetWindowIcon(const uint32_t* argb, int width, int height) {
  if (sdl.window == nullptr || argb == nullptr) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(sdl.window, icon);
  SDL_FreeSurface(icon);
}

// ---- messages --------------------------------------------------------------------------------

void PostMessage(const Message& message);

// F11 and Alt+Enter switch between full screen and the window before the engine sees the key,
// since the window procedure swallows system keys.
bool HandleDisplayToggle(const SDL_KeyboardEvent& key) {
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  bool toggle = key.keysym.scancode == SDL_SCANCODE_F11 ||
                (alt && key.keysym.scancode == SDL_SCANCODE_RETURN);
  if (!toggle) return false;
  if (key.type == SDL_KEYDOWN && !key.repeat) {
    sdl.fullScreen = !sdl.fullScreen;
    ApplyWindowMode();
    // The cursor is held inside a full-screen window only; the engine hears of the new mode so
    // that its full-screen flag, and with it the cursor, follow.
    SDL_SetWindowGrab(sdl.window, sdl.cursorConfined && sdl.fullScreen ? SDL_TRUE : SDL_FALSE);
    PostMessage(Message{vuPlatform::kMsgDisplayMode, sdl.fullScreen ? 1u : 0u, 0});
  }
  return true;
}

bool Translate(const SDL_Event& e, Message* out) {
  using namespace vuPlatform;
  if (e.type == sdl.userEvent) {
    out->kind = static_cast<uint32_t>(e.user.code);
    out->wParam = reinterpret_cast<uintptr_t>(e.user.data1);
    out->lParam = reinterpret_cast<intptr_t>(e.user.data2);
    return true;
  }
  switch (e.type) {
    case SDL_QUIT:
      *out = Message{kMsgClose, 0, 0};
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: *out = Message{kMsgClose, 0, 0}; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: *out = Message{kMsgActivateApp, 1, 0}; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: *out = Message{kMsgActivateApp, 0, 0}; return true;
        case SDL_WINDOWEVENT_MOVED: {
          uint32_t packed = (static_cast<uint32_t>(e.window.data1) & 0xFFFF) |
                            ((static_cast<uint32_t>(e.window.data2) & 0xFFFF) << 16);
          *out = Message{kMsgMove, 0, static_cast<intptr_t>(packed)};
          return true;
        }
        // A new size gives a new surface. An uncovered, raised or restored window has lost
        // what was shown in it, focused or not: the last picture is shown again once the
        // events at hand are handled (a window that is not active runs no frames to do it).
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          sdlpresent::WindowChanged();
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          sdlpresent::WindowExposed();
          return false;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (HandleDisplayToggle(e.key)) return false;
      int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
      if (vk == 0) return false;
      bool system = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == kVkF10 || vk == kVkMenu;
      bool down = e.type == SDL_KEYDOWN;
      out->kind = system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
      out->wParam = static_cast<uintptr_t>(vk);
      out->lParam = 0;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool left = e.button.button == SDL_BUTTON_LEFT;
      if (!left && e.button.button != SDL_BUTTON_RIGHT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        out->kind = e.button.clicks == 2 ? (left ? kMsgLButtonDblClk : kMsgRButtonDblClk)
                                         : (left ? kMsgLButtonDown : kMsgRButtonDown);
      else
        out->kind = left ? kMsgLButtonUp : kMsgRButtonUp;
      int px = 0, py = 0;
      sdlpresent::WindowToPicture(e.button.x, e.button.y, &px, &py);
      out->wParam = 0;
      out->lParam = (px & 0xFFFF) | ((py & 0xFFFF) << 16);
      return true;
    }
    case SDL_MOUSEMOTION:
      *out = Message{kMsgSetCursor, 0, 0};
      return true;
    default:
      return false;
  }
}

bool PeekMessage(Message* out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (Translate(e, out)) return true;
  }
  sdlpresent::RepaintIfExposed();
  return false;
}

// The wait wakes now and then, so that an end signal caught meanwhile is answered soon.
void WaitMessage() { SDL_WaitEventTimeout(nullptr, 100); }

void PostMessage(const Message& message) {
  SDL_Event e{};
  e.type = sdl.userEvent;
  e.user.code = static_cast<int32_t>(message.kind);
  e.user.data1 = reinterpret_cast<void*>(message.wParam);
  e.user.data2 = reinterpret_cast<void*>(message.lParam);
  SDL_PushEvent(&e);
}

bool KeyDown(int vk) {
  if (vk == vuPlatform::kVkLButton) return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  if (vk == vuPlatform::kVkRButton) return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
  if (vk <= 0 || vk > 255) return false;
  const uint8_t* keys = SDL_GetKeyboardState(nullptr);
  for (SDL_Scancode sc : ScancodesByVirtualKey()[vk].codes)
    if (sc != SDL_SCANCODE_UNKNOWN && keys[sc]) return true;
  return false;
}

void ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
// The engine gives a point of its 640 x 480 picture plus the window origin; the window shows
// that picture scaled, so the point is mapped through the picture's place in the window.
void SetCursorPos(int x, int y) {
  if (sdl.window == nullptr) return;
  int left = 0, top = 0;
  SDL_GetWindowPosition(sdl.window, &left, &top);
  int wx = 0, wy = 0;
  sdlpresent::PictureToWindow(x - left, y - top, &wx, &wy);
  SDL_WarpMouseInWindow(sdl.window, wx, wy);
}
void ConfineCursor(bool confined) {
  sdl.cursorConfined = confined;
  if (sdl.window) SDL_SetWindowGrab(sdl.window, confined && sdl.fullScreen ? SDL_TRUE : SDL_FALSE);
}

// ---- dialogs ---------------------------------------------------------------------------------

int Dialog(vuPlatform::DialogKind kind, const char* title, const char* text) {
  using namespace vuPlatform;
  SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerOk, "OK"}};
  SDL_MessageBoxButtonData yesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "いいえ"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "はい"}};
  bool question = kind == kDialogQuestion;
  SDL_MessageBoxData box{};
  box.flags = kind == kDialogQuestion ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  box.window = sdl.window;
  box.title = title;
  box.message = text;
  box.numbuttons = question ? 2 : 1;
  box.buttons = question ? yesNo : ok;
  // A full-screen window would hide the box; step out of full screen while it is open. A
  // window that only covers the display (no window manager) stays: the box opens above it.
  const bool wasFull =
      sdl.window != nullptr && (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (wasFull) SDL_SetWindowFullscreen(sdl.window, 0);
  int answer = question ? kAnswerNo : kAnswerOk;
  // SDL's X11 box draws with the X server's core fonts, which have no Japanese: the engine's
  // own box stands in there.
  const bool own = DesktopBoxLacksJapanese() && ShowOwnBox(kind, title, text, sdl.window, &answer);
  if (!own && SDL_ShowMessageBox(&box, &answer) != 0) {
    std::fprintf(stderr, "[%s] %s\n", title, text);
    answer = question ? kAnswerNo : kAnswerOk;
  }
  if (wasFull) SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return answer;
}

// Without a sound device there is no tone to play; the sound engine plays its own beep.
void Beep() {}

// SDL starts composing text as soon as video is up; the game reads raw keys only, so the engine
// switches composition off at start-up.
void EnableIme(bool enabled) {
  if (enabled) SDL_StartTextInput();
  else SDL_StopTextInput();
}

int DesktopBits() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
  int bits = SDL_BITSPERPIXEL(mode.format);
  return bits == 24 ? 32 : bits;
}

// ---- presentation ----------------------------------------------------------------------------

// Presentation is paced to at most 60 frames a second against absolute deadlines on the
// monotonic clock, so a 120 Hz or 144 Hz display does not run the game faster and rounding
// never drifts the schedule. Each deadline lies at most one period ahead, so a present never
// blocks longer than one frame; a frame later than a whole period starts a new schedule
// instead of trying to catch up. The renderer's own vsync stays off: stacked on this wait it
// could hold a frame for two periods, and a cleared vsyncWait must not be throttled at all.
bool WaitVerticalBlank() {
  const uint64_t period = 1000000000ull / 60;
  const uint64_t now = Nanoseconds();
  if (sdl.nextVblank == 0 || now >= sdl.nextVblank + period) {
    sdl.nextVblank = now + period;
    return true;
  }
  if (now < sdl.nextVblank) {
    timespec deadline{static_cast<time_t>(sdl.nextVblank / 1000000000ull),
                      static_cast<long>(sdl.nextVblank % 1000000000ull)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
  sdl.nextVblank += period;
  return true;
}

void PresentFrame(const uint16_t* pixels, int width, int height, int pitchPixels,
                  const vuPlatform::PixelFormat& format) {
  sdlpresent::Present(pixels, width, height, pitchPixels, format);
  framePresented = true;
}

// 5-6-5 like the display modes the engine asks for; VU_PIXEL_FORMAT=555 shows the other
// layout through the same path. The same reading the start-up pictures are decoded for.
vuPlatform::PixelFormat DisplayFormat() { return vuPlatform::DisplayFormatFromEnvironment(); }

}  // namespace

namespace vuPlatform {
uint64_t SdlClockOrigin() { return sdldrv::clockOrigin; }
void SetSdlClockOrigin(uint64_t nanoseconds) { sdldrv::clockOrigin = nanoseconds; }

const Driver sdlDriver = {
    "sdl",
    sdldrv::Init,
    sdldrv::Quit,
    sdldrv::Milliseconds,
    sdldrv::Nanoseconds,
    sdldrv::LetTimePass,
    sdldrv::CreateWindow,
    sdldrv::DestroyWindow,
    sdldrv::RaiseWindow,
    sdldrv::MinimizeWindow,
    sdldrv::SetWindowIcon,
    sdldrv::PeekMessage,
    sdldrv::WaitMessage,
    sdldrv::PostMessage,
    sdldrv::KeyDown,
    sdldrv::ShowCursor,
    sdldrv::SetCursorPos,
    sdldrv::ConfineCursor,
    sdldrv::Dialog,
    sdldrv::Beep,
    sdldrv::DesktopBits,
    sdldrv::WaitVerticalBlank,
    sdldrv::PresentFrame,
    sdldrv::DisplayFormat,
    sdldrv::EnableIme,
    sdldrv::ReadJoystick,
    &vuPlatform::sdlAudio,
    {false, nullptr},  // the audio thread never waits for the soundfont
    true,
    nullptr,
};
}  // namespace vuPlatform
