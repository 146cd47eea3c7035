// Text: fonts, text drawing, laid-out and smooth text blocks, the frame-rate overlay. Strings are
// CP932; colours are COLORREF (0x00BBGGRR). No text call reports an error: text that cannot be
// drawn (no font, a lost surface) is left undrawn.
#pragma once
#include <cstdint>

namespace vuDraw {

// @addtogroup text
// @{

// @cond internal
// Face list and the font record; once after the screen's surfaces exist, and at shutdown.
void InitFonts();  // finds the Mincho and Gothic faces (Screen calls it)
void FreeFonts();  // closes the faces and the open fonts (Shutdown calls it)
// Finds and opens the standard faces on a thread while the window is made (the entry calls it
// first); InitFonts and the first text take them over.
void PrepareFonts();
// @endcond

// An open font on the back buffer: face 0 Mincho, 1 Gothic, other values keep the last face;
// height in pixels, angle in degrees, weight 0 normal, 1 bold (other values: normal), italic
// and underline 1/0. PutText draws nothing until one is open.
void CreateFont(int face, int height, int angle, int weight, int italic, int underline);
// As CreateFont, the face by its family name, matched through fontconfig; with no usable font
// text is not drawn (one line on standard error says so, once).
void CreateFontByName(const char* face, int height, int angle, int weight, int italic,
                      int underline);
void DeleteFont();  // closes the open font; none open: nothing
// Colours (COLORREF) of the text and of its background cells, drawn only when transparent is 0.
void SetTextColors(uint32_t text, uint32_t back, int transparent);
// Draws one line of CP932 text with its top-left at (x, y), clipped to the back buffer; a null
// text or no open font draws nothing.
void PutText(int x, int y, const char* s);
// Word-wrapped text in a rectangle; align 0 left, 1 centre, 2 right, others draw nothing.
void PutTextRect(int left, int top, int right, int bottom, const char* s, int align);
// The height in pixels PutTextRect would fill with the open font (0 without one).
int MeasureTextRect(int left, int top, int right, int bottom, const char* s);

// Laid-out blocks, composed on the Font sprite (draw object 2). Style: bits 0-7 extra line
// spacing, 0x100 shadow, 0x200 thicken horizontally, 0x400 thicken vertically.

// Lays s out from (x, y) with the open font, wrapping at right and ending before bottom,
// composes it and draws it; a NULL s reads as "", no open font draws nothing. Cells past the
// int range stay at its end, off every surface.
void PutTextBlock(int x, int y, int right, int bottom, const char* s, int style);
// As PutTextBlock, composed but not drawn: RevealText shows it.
void PrepareTextBlock(int x, int y, int right, int bottom, const char* s, int style);

// Smooth (anti-aliased) blocks: glyphs at twice the size in the Font buffer sprite (draw
// object 3), each line filtered down onto the Font sprite over the back buffer's pixels.

// Opens the smooth font, face as CreateFont's, size the finished height in pixels.
void CreateSmoothFont(int face, int size);
// As CreateSmoothFont, the face by its family name, as CreateFontByName.
void CreateSmoothFontByName(const char* face, int size);
void DeleteSmoothFont();  // closes the smooth font; none open: nothing
// As PutTextBlock, with the smooth font; no smooth font open draws nothing.
void PutSmoothTextBlock(int x, int y, int right, int bottom, const char* s, int style);
// As PutSmoothTextBlock, composed but not drawn: RevealText shows it.
void PrepareSmoothTextBlock(int x, int y, int right, int bottom, const char* s, int style);

// Shows a prepared block a character per interval; 1 once the whole block is shown.
int RevealText(float interval);

void ShowFps();        // counts the frame and draws the frame rate (refreshed every 2 s) top left
void ResetFpsTimer();  // starts the frame-rate count afresh
// One line in 12-pixel Gothic, white on dark blue, for debugging; opens and closes its own font.
void DebugText(int x, int y, const char* s);
// As DebugText, formatted as printf does; a text longer than 255 bytes is cut.
void DebugTextF(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// @}

}  // namespace vuDraw
