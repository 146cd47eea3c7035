// The engine's own modal box, for displays where SDL's box cannot show Japanese text (its X11
// box draws with the X server's core fonts): a window of its own, drawn with the engine's Gothic
// face, answered with the keyboard or the mouse.
#pragma once
#include <SDL.h>

#include "platform/platform.h"

namespace sdldrv {

// True where SDL's message box would show the text as mojibake: the X11 video driver.
bool DesktopBoxLacksJapanese();
// Shows the box over `owner` (may be null) and waits for the answer: kAnswerOk, or kAnswerYes /
// kAnswerNo for a question. Enter or Space takes the focused button (OK, or はい at first),
// Escape closes (OK, or No), Y and N answer a question, Left, Right and Tab move the focus, a
// click takes a button, closing the box is Escape. A request to end the program (an end signal)
// closes it as Escape does. False, with *answer untouched, when no box could be made.
bool ShowOwnBox(vuPlatform::DialogKind kind, const char* title, const char* text, SDL_Window* owner,
                int* answer);

}  // namespace sdldrv
