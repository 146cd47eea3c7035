// The first game controller plays the game through the keys it already reads.
#pragma once

// Once per frame, before the scene reads its keys: the left stick and the pad hold the arrow
// keys, A (and Start on the title) holds X, and Back presses Escape.
void PollGamepad(int currentScene);
