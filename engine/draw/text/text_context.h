// What the text calls share: CP932 characters and their Unicode values, the device context of
// the open font (taking and giving it back), making the font from the font record, measuring
// a character and drawing a string onto the context's surface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "draw/surface.h"
#include "platform/types.h"

namespace vuDraw::text {

// One character of a CP932 string: its one or two bytes as a code (lead << 8 | trail) and
// its length. A lead byte right before the terminator is a one-byte character, so a walk
// never steps past the end of the string.
struct Char {
  unsigned code = 0;
  int bytes = 0;  // 0 at the end of the string
};
Char NextChar(const char* s, size_t at);
uint32_t ToUnicode(unsigned code);  // remembered after the first conversion

inline constexpr unsigned kLineFeed = 0x0A;

// The surface behind a context target (kTextOnBackBuffer, 2 or 3); nullptr when it is missing.
Surface* TargetSurface(int target);
// Takes the target's context: fresh colours and mode; not held when the surface cannot give one.
void TakeContext(int target);
void ReleaseContext();

// Makes the font the record describes (CreateFontIndirect) into state.fontHandle.
void MakeFontFromDesc();

// The advance cell of one character in the open font, as GetTextExtentPoint32 of it; a line
// feed, or no font, gives 0 x 0.
struct Extent {
  int cx = 0;
  int cy = 0;
};
Extent MeasureChar(unsigned code);
int FontCellHeight();
// Sum of the advances of s[0 .. length).
int StringWidth(const char* s, size_t length);

// TextOut: the characters of s[0 .. length) from the cell top-left (x, y) in the context's
// colours and background mode, inside clip (or the whole surface when clip is null).
void TextOut(int x, int y, const char* s, size_t length, const vuPlatform::Rect* clip = nullptr);

// Font creation shared by the back-buffer and the smooth fonts: the record is filled as the
// public calls document, the font made, and the target's context taken.
void SetFace(int face);
void OpenFontOn(int target);
void CreateFontOn(int target, int face, int height, int angle, int weight, int italic,
                  int underline);
void CreateFontByNameOn(int target, const char* face, int height, int angle, int weight, int italic,
                        int underline);

}  // namespace vuDraw::text
