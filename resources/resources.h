// The game's built-in resources: the seven pictures, the six sounds and the icon "MAIN", made
// by the generators in resources/gen at build time and compiled into the program.
#pragma once
#include "app/app.h"

// Registers the built-in resources with the engine (once; later calls do nothing more) and,
// when a game record is given, hands it the 32 x 32 icon for its window.
void RegisterGameResources(vuSystem::Game* game = nullptr);

// The decoded icon "MAIN" of the given size (32 or 16): ARGB pixels, row by row, or nullptr.
const uint32_t* GameIcon(int size);
