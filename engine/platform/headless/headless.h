// Controls of the headless backend: the virtual clock, scripted keys and messages, dialog
// answers and counters. Tests and the headless runner drive the program through these.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

namespace vuHeadless {

void Reset();  // clock 0, no keys down, empty queue, counters 0, answer Yes, 16-bit desktop

void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
uint32_t Clock();

void SetKey(int virtualKey, bool down);
void ReleaseAllKeys();

// Dialogs are written to standard error (UTF-8) and counted; a question gets the set answer.
// A box stays open for the set time of the virtual clock (0 at first), and the callback, when
// set, runs while it is open. These two and SetWindowCreationFails survive Reset.
void SetAnswer(bool yes);
void SetDialogMilliseconds(uint32_t ms);
void SetDialogCallback(void (*callback)());
void SetDialogEcho(bool echo);  // tests silence standard error; the runner keeps it
int DialogCount();
int BeepCount();
const std::string& LastDialogTitle();
const std::string& LastDialogText();

// Game controllers in slots 0 and 1: absent after Reset. One appears at rest (both axes at the
// centre, no button down) on attach, or on its first axis or button setting; detaching empties
// the slot. Ids outside 0..1, axes outside 0..1 and buttons outside 1..32 are ignored.
void AttachJoystick(int id, bool attached);
// Plugs a device in with its rest (and first position) at (restX, restY); nothing when present.
void AttachJoystickAt(int id, int restX, int restY);
void SetJoystickAxis(int id, int axis, int value);  // clamped to 0..65535
void SetJoystickButton(int id, int button, bool down);

void SetDesktopBits(int bits);
// The display's pixel format: 565, or 555 when VU_PIXEL_FORMAT=555 (read by Reset).
void SetDisplayFormat(const vuPlatform::PixelFormat& format);

bool WindowExists();
void SetWindowCreationFails(bool fails);  // stands for "no display": one line on standard error
bool CursorShown();
bool CursorConfined();
void CursorPosition(int* x, int* y);  // where the engine last moved the pointer
bool WindowRaised();
bool ImeEnabled();
int PresentedFrames();
int PendingMessages();

}  // namespace vuHeadless
