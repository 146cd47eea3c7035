// The game's start-up and its key routine, plugged into the engine's program entry.
#pragma once

void GameStartup();
void OnKeyDown(int virtualKey);
