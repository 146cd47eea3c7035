// What the laid-out and the smooth text blocks share: the hanging characters, the colour
// guard, the table of character boxes and the copy of composed boxes onto the back buffer.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuDraw::text {

inline constexpr int kStyleSpacingMask = 0xFF;
inline constexpr int kStyleShadow = 0x100;
inline constexpr int kStyleThickenH = 0x200;
inline constexpr int kStyleThickenV = 0x400;

// Punctuation (and spaces) that may stay at the end of a line past the right limit.
bool Hangs(unsigned code);

// Colour 0 is the Font sprite's transparent colour: a text or shadow colour whose red, green
// and blue bytes are all below 16 becomes 0x101010.
uint32_t GuardColor(uint32_t colorRef);
void GuardColors();

// Starts the box table of a block at (x, y): entry 0 empty there, boxCount 1.
void StartBoxes(int x, int y);
// Appends a character cell, growing the table past its first 3200 entries when a block is
// that long.
void PushBox(const vuPlatform::Rect& cell);
// Extends the bounding box (entry 0) to cover the rectangle.
void ExtendBlockBox(const vuPlatform::Rect& r);
// Copies a box of the Font sprite onto the back buffer at the same place, keyed.
void DrawComposedBox(const vuPlatform::Rect& box);

}  // namespace vuDraw::text
