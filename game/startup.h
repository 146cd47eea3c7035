// The game's start-up, plugged into the engine's program entry, and what goes with it.
#pragma once
#include <cstdio>

// The seven built-in pictures the start-up loads, in order; the engine decodes them ahead.
inline constexpr int kStartupPictureCount = 7;
extern const char* const kStartupPictures[kStartupPictureCount];

void GameStartup();
void InstallSceneRoutines();
void OnKeyDown(int virtualKey);
// One JSON line about the frame just run, for the headless runner's --trace.
void TraceFrame(FILE* out, int frame);
