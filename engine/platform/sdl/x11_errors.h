// X protocol errors kept from ending the program (a no-op off SDL's x11 driver).
#pragma once

namespace sdldrv {

// Call once SDL's video is started.
void KeepXErrorsFromEndingTheProgram();

}  // namespace sdldrv
