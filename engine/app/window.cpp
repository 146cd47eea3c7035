// The window procedure and the cursor and input-method switches.
#include "app/app.h"
#include "draw/draw.h"
#include "platform/keys.h"
#include "sound/sound.h"

namespace vuSystem {
namespace {

// A 16-bit half of a packed position; positions left of or above the screen are negative.
int SignedHalf(uint32_t v) {
  return v > 0x8000 ? static_cast<int>(v) - 0x10000 : static_cast<int>(v);
}

void KeyDown(int code) {
  if (state.inputLock) return;
  RecordKeyDown(code);
  if (CurrentGame().onKeyDown) CurrentGame().onKeyDown(code);
}

int SoundMusicOpen() { return vuSound::state.musicOpen; }
const MusicLink soundMusic = {SoundMusicOpen, vuSound::SendMusicCommand, vuSound::OnMusicNotify};
const MusicLink* music = &soundMusic;

// The end of a piece: only a successful notice about an open piece that has stopped ("stopped"
// begins with "st") reaches the music's end handler, which may restart a looping piece.
void MusicNotify(uintptr_t code) {
  if (code != vuPlatform::kMciNotifySuccessful || !music->isOpen()) return;
  char reply[32] = {};
  music->command("status midi mode", reply, sizeof reply);
  if (reply[0] == 's' && reply[1] == 't') music->ended();
}

}  // namespace

void SetMusicLink(const MusicLink* link) { music = link ? link : &soundMusic; }

intptr_t WindowProc(const vuPlatform::Message& m) {
  using namespace vuPlatform;
  switch (m.kind) {
    case kMsgDestroy:
      PostMessage(kMsgQuit);
      return 0;
    case kMsgMove: {
      uint32_t packed = static_cast<uint32_t>(m.lParam);
      state.originX = SignedHalf(packed & 0xFFFF);
      state.originY = SignedHalf(packed >> 16);
      vuDraw::state.presentDest = {state.originX, state.originY,
                                   state.originX + vuDraw::state.screenWidth,
                                   state.originY + vuDraw::state.screenHeight};
      return 0;
    }
    case kMsgClose:
      if (state.closeState == 0) state.closeState = 1;
      if (state.closeState < 2) Shutdown();
      if (state.windowHandle) {
        state.windowHandle = 0;
        DestroyMainWindow();
      }
      return 0;
    case kMsgActivateApp:
      if (m.wParam) {
        state.appActive = 1;
        ResetFrameClock();
      } else {
        state.appActive = 0;
        if (!state.cursorShown) {
          vuPlatform::ShowCursor(true);
          state.cursorShown = 1;
        }
      }
      return 0;
    // Hiding the pointer over the window is the platform's cursor switch, so the engine's view
    // of the cursor follows it and deactivation or a message box shows it again.
    case kMsgSetCursor:
      if (state.fullScreen && !state.messageBoxOpen) {
        vuPlatform::ShowCursor(false);
        state.cursorShown = 0;
        return 1;
      }
      return 0;
    case kMsgKeyDown:
      KeyDown(static_cast<int>(m.wParam));
      return 0;
    // A key let go while Alt is down arrives as a system key-up; it is recorded like any other
    // release, or a key taken through sysKeyMode 1 would stay held for ever.
    case kMsgKeyUp:
    case kMsgSysKeyUp:
      RecordKeyUp(static_cast<int>(m.wParam));
      return 0;
    case kMsgSysKeyDown:
      if (state.sysKeyMode == 0) return 0;
      if (state.sysKeyMode == 2 && m.wParam == kVkMenu) return 0;
      KeyDown(static_cast<int>(m.wParam));
      return 0;
    case kMsgLButtonDown:
    case kMsgRButtonDown:
      if (!state.inputLock) RecordButtonDown(m.kind == kMsgLButtonDown ? 1 : 2);
      return 0;
    case kMsgLButtonUp:
    case kMsgRButtonUp:
      RecordButtonUp(m.kind == kMsgLButtonUp ? 1 : 2);
      return 0;
    case kMsgLButtonDblClk:
    case kMsgRButtonDblClk:
      return 0;
    case kMsgMciNotify:
      MusicNotify(m.wParam);
      return 0;
    case kMsgRaiseWindow:
      RaiseMainWindow();
      return 0;
    // The window went full screen or back (F11, Alt+Enter): the flag follows, and a cursor
    // hidden over the full screen shows again in a window.
    case kMsgDisplayMode:
      state.fullScreen = m.wParam ? 1 : 0;
      if (!state.fullScreen && !state.cursorShown) {
        vuPlatform::ShowCursor(true);
        state.cursorShown = 1;
      }
      return 0;
    default:
      return 0;
  }
}

const char* GetCommandLine() { return state.commandLine.c_str(); }
void SetSysKeyMode(int mode) { state.sysKeyMode = mode; }

void EnableIme(int flag) {
  vuPlatform::EnableIme(flag != 0);
  state.imeEnabled = flag;
}

void SetCursorPos(int x, int y) { vuPlatform::SetCursorPos(x + state.originX, y + state.originY); }

void ConfineCursor() {
  state.cursorConfined = 1;
  vuPlatform::ConfineCursor(true);
}

void ReleaseCursor() {
  state.cursorConfined = 0;
  vuPlatform::ConfineCursor(false);
}

int IsCursorConfined() { return state.cursorConfined; }

}  // namespace vuSystem
