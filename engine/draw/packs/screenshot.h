// Screenshots: the back buffer written as a 24-bit BMP file.
#pragma once

namespace vuDraw {

// @addtogroup imagepacks
// @{

// The top-left width x height of the back buffer as a 24-bit BMP beside the executable.
int SaveScreenshot(const char* fileName, int width, int height);
// The whole screen as a 24-bit BMP at a path used as given (the headless runner's --shot).
int SaveScreenshot(const char* path);

// @}

}  // namespace vuDraw
