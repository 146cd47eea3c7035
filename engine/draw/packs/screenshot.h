// Screenshots: the back buffer written as a 24-bit BMP file.
#pragma once

namespace vuDraw {

// @addtogroup imagepacks
// @{

// The top-left width x height of the back buffer as a 24-bit BMP beside the executable: 1 when
// written; 0 for a null name, a size not positive or beyond the back buffer, no screen yet or a
// file that cannot be written.
int SaveScreenshot(const char* fileName, int width, int height);
// The whole screen as a 24-bit BMP at a path used as given (the headless runner's --shot);
// results as the other form's.
int SaveScreenshot(const char* path);

// @}

}  // namespace vuDraw
