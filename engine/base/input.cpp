// Keyboard and mouse: polled edge states, the recorded last key and button, PushedKey's
// press-and-release, the release counter and the input lock.
#include <cstdarg>

#include "base/system.h"

namespace vuSystem {
namespace {
InputHold hold;
// A query left null answers 0, so an unlinked condition never holds input.
int Holds(int (*query)()) { return query ? query() : 0; }
}  // namespace

void SetInputHold(const InputHold& link) { hold = link; }

int PolledInputHeld() {
  return Holds(hold.transitionRunning) || Holds(hold.backdropShown) || state.inputLock;
}

// Feeds UpdateKey's polling only: nothing is recorded here, so PushedKey does not see these holds.
// Codes outside 0..255 are ignored.
void HoldKey(int virtualKey, bool held) {
  if (virtualKey >= 0 && virtualKey < 256) state.keysHeldByDevice[virtualKey] = held;
}

// The caller keeps edgeState between polls. Down, down, up, up from 0 gives 1 (pressed), 3 (held),
// 2 (released), 0.
void UpdateKey(int virtualKey, int& edgeState) {
  const bool byDevice = virtualKey >= 0 && virtualKey < 256 && state.keysHeldByDevice[virtualKey];
  if (byDevice || vuPlatform::KeyDown(virtualKey))
    edgeState = edgeState == 0 ? 1 : 3;
  else
    edgeState = (edgeState == 1 || edgeState == 3) ? 2 : 0;
  // Forced to 0 while input is held, so a key still down afterwards reads as a new press (1).
  if (PolledInputHeld()) edgeState = 0;
}

// The code list must end with 0. Returns a code once, on its release, so it has to be called
// repeatedly.
int PushedKey(int code, ...) {
  // Arms only when no recorded key or button is down.
  if (state.pushedState == 0 && state.keyHeld == 0 && state.buttonHeld == 0) state.pushedState = 1;
  if (state.pushedState == 1) {
    va_list args;
    va_start(args, code);
    for (int c = code; c != 0; c = va_arg(args, int)) {
      // Matches the last press, not the held key, so a tap that began and ended between two calls
      // still counts.
      if (c == state.lastKeyPressed || c == state.lastButtonPressed) {
        state.pushedCode = c;
        state.pushedState = 2;
        break;
      }
    }
    va_end(args);
  }
  if (state.pushedState == 2) {
    bool button = state.pushedCode == 1 || state.pushedCode == 2;
    int last = button ? state.lastButtonPressed : state.lastKeyPressed;
    int held = button ? state.buttonHeld : state.keyHeld;
    // Another press of the same kind meanwhile cancels the wait.
    if (last != state.pushedCode) state.pushedState = 0;
    if (held == 0) {
      state.pushedState = 0;
      // Forgotten, or the same press would match again.
      state.lastKeyPressed = 0;
      state.lastButtonPressed = 0;
      return state.pushedCode;
    }
  }
  return 0;
}

void SetCountKey(int virtualKey) {
  state.countKey = virtualKey;
  state.countKeyReleases = 0;
}

int GetKeyCount() { return state.countKeyReleases; }
void LockInput() { state.inputLock = 1; }

void ResetInput() {
  state.inputLock = 0;
  state.keyHeld = 0;
}

void RecordKeyDown(int virtualKey) {
  if (Holds(hold.backdropShown)) {
    state.scrollKey = virtualKey;
    return;
  }
  state.keyHeld = virtualKey;
  state.lastKeyPressed = virtualKey;
}

void RecordKeyUp(int virtualKey) {
  // Only the latest key is tracked: with A then B down, releasing A leaves B held.
  if (virtualKey == state.keyHeld) state.keyHeld = 0;
  if (virtualKey == state.scrollKey) state.scrollKey = 0;
  if (virtualKey == state.countKey) state.countKeyReleases++;
}

void RecordButtonDown(int button) {
  state.buttonHeld = button;
  state.lastButtonPressed = button;
}

void RecordButtonUp(int button) {
  if (state.buttonHeld == button) state.buttonHeld = 0;
}

}  // namespace vuSystem
