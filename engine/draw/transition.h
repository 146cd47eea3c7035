// Screen transitions: the thirteen ways the previous frame (held in the Screen sprite) or the
// transition image is laid over the new frame, one step per presented frame.
#pragma once

namespace vuDraw {

// Draws the running transition's current step over the back buffer (kinds 0..12; any other
// kind draws nothing).
void DrawTransition();

}  // namespace vuDraw
