// vuDraw state of the text services: the font record kept from call to call, the context the
// open font draws through, colours, the face list, the composed block and the frame-rate overlay.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace vuDraw {

// @cond internal

// The font request record, laid out as the LOGFONTA it stands for (60 bytes). Fields a call
// does not write keep their values from the previous call.
struct LogFont {
  int32_t lfHeight = 0;          // the character height in pixels
  int32_t lfWidth = 0;           // always 0: the face's own width for the height
  int32_t lfEscapement = 0;      // the line's angle in tenths of a degree
  int32_t lfOrientation = 0;     // kept for the layout; not read
  int32_t lfWeight = 0;          // 400 normal, 700 bold, 0 the default (normal)
  uint8_t lfItalic = 0;          // non-zero: italic
  uint8_t lfUnderline = 0;       // non-zero: underlined
  uint8_t lfStrikeOut = 0;       // kept for the layout; not read
  uint8_t lfCharSet = 0;         // kShiftJisCharSet for a Japanese face, else kAnsiCharSet
  uint8_t lfOutPrecision = 0;    // kept for the layout; not read
  uint8_t lfClipPrecision = 0;   // kept for the layout; not read
  uint8_t lfQuality = 0;         // kept for the layout; not read
  uint8_t lfPitchAndFamily = 0;  // kept for the layout; not read
  char lfFaceName[32] = {};      // the face's name, CP932, zero-terminated
};
static_assert(sizeof(LogFont) == 60, "the font record keeps its 60-byte layout");

inline constexpr int kFaceListSize = 200;   // faces the face list holds at most
inline constexpr int kTextBoxCount = 3200;  // the table grows beyond this for longer blocks
inline constexpr int kShiftJisCharSet = 128;  // the character set of a Japanese face
inline constexpr int kAnsiCharSet = 0;        // the character set of any other face
inline constexpr int kBkTransparent = 1;      // text drawn without its background cells
inline constexpr int kBkOpaque = 2;           // text drawn on its background cells

// One installed face InitFonts found.
struct FaceListEntry {
  char faceName[32] = {};  // CP932, zero-terminated
  uint8_t charSet = 0;     // kShiftJisCharSet or kAnsiCharSet
};

// Where the open font draws: the back buffer, or draw object 2 or 3.
inline constexpr int kTextOnNothing = 0;
inline constexpr int kTextOnBackBuffer = -1;  // the back buffer (draw objects by handle)

// The device context the text calls draw through. A context taken from a surface starts with
// black text on an opaque white background, as a fresh one did.
struct TextContext {
  int target = kTextOnNothing;  // kTextOnNothing, kTextOnBackBuffer or a draw object (2 or 3)
  int held = 0;  // 1 from taking the context to giving it back
  uint32_t textColor = 0x000000;  // COLORREF of the text
  uint32_t backColor = 0xFFFFFF;  // COLORREF of the background cells
  int backMode = kBkOpaque;       // kBkOpaque or kBkTransparent
};

// The font record, the open font's context, the colours, the face list, the composed block and
// the frame-rate overlay.
struct TextState {
  LogFont fontDesc;    // the request the last font was made from
  int fontHeight = 0;  // the last font's height in pixels, the line height of the blocks
  int fontHandle = 0;  // the rasteriser's font of the last creation (0: none could be made)
  TextContext textDC;  // the context the open font draws through
  uint32_t textColor = 0;    // COLORREF of the blocks' text
  uint32_t shadowColor = 0;  // COLORREF of the blocks' shadow (SetTextColors' background)
  FaceListEntry faceList[kFaceListSize];  // the installed faces InitFonts found
  int faceCount = 0;                      // entries of faceList in use
  // Entry 0 the block's whole box, then one cell per character in the order they were laid out.
  std::vector<vuPlatform::Rect> textBoxes = std::vector<vuPlatform::Rect>(kTextBoxCount);
  int boxCount = 0;          // entries of textBoxes in use
  int revealIndex = 0;       // RevealText's progress: cells 1 .. revealIndex - 1 show
  float revealTimer = 0.0f;  // seconds since RevealText showed its last cell
  int blitAfterCompose = 0;  // 1 once InitFonts has run
  // Frame-rate overlay.
  float fpsRate = 0.0f;
  float fpsHighest = 0.0f;    // the highest rate seen
  float fpsLowest = 999.9f;   // the lowest rate above 0 seen
  int fpsFrames = 0;          // frames counted in the present 2-second window (at most 999)
  uint32_t fpsNextTime = 0;   // TimeGetTime when the window ends and the rate is worked out
};

// @endcond

}  // namespace vuDraw
