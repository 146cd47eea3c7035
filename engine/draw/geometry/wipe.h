// Clip-rectangle wipes: the engine-wide clip rectangle shrinks edge by edge to hide the
// picture or grows to reveal it, since every clipped blit obeys it. wipeState and savedClip
// live with the screen state; the rest of the wipe is here.
#pragma once

namespace vuDraw {

// @addtogroup wipes
// @{

// Starts a wipe: closing 1 hides the picture, 0 reveals it; kind 1..9 (0 one of them at random),
// speed in pixels a second, band the width kinds 8 and 9 start from. 0 while a wipe runs
// (nothing changes), else 1. Another kind moves no edge and runs until CancelWipe.
int StartWipe(int closing, int kind, float speed, int band);
// One frame of the running wipe; 0 when none runs.
int UpdateWipe();
// Closes the clip rectangle at once (nothing is drawn until a wipe opens it), saving it first
// unless a wipe runs or it is already closed.
void BlankClip();
// CancelWipe, which the frame loop calls on a change of scene, lives with the transitions.

// @}

}  // namespace vuDraw
