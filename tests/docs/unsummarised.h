// A header as the engine's are, with two faults the reference check must find: an operation
// with no comment of its own below a family's note, and one outside every family.
#pragma once

namespace vuDraw {

// @addtogroup blits
// @{

// The copies return nothing. This note is the family's, not the first copy's.

void Draw(int x, int y, int handle);
void DrawOpaque(int x, int y, int handle);  // as Draw, every pixel copied

// @}

int Loose(int value);  // a summary, but no family

}  // namespace vuDraw
