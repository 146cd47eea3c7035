// Text: fonts, text drawing, laid-out and smooth text blocks, the frame-rate overlay.
#pragma once

namespace vuDraw {

void InitFonts();
void FreeFonts();

}  // namespace vuDraw
