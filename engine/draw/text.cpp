// Placeholder text state until fonts are written.
#include "draw/text.h"

namespace vuDraw {

void InitFonts() {}
void FreeFonts() {}

}  // namespace vuDraw
