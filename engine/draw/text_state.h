// vuDraw state of the text services: the font record kept from call to call, the context the
// open font draws through, colours, the face list, the composed block and the frame-rate overlay.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace vuDraw {

// The font request record, laid out as the LOGFONTA it stands for (60 bytes). Fields a call
// does not write keep their values from the previous call.
struct LogFont {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
static_assert(sizeof(LogFont) == 60, "the font record keeps its 60-byte layout");

inline constexpr int kFaceListSize = 200;
inline constexpr int kTextBoxCount = 3200;  // the table grows beyond this for longer blocks
inline constexpr int kShiftJisCharSet = 128;
inline constexpr int kAnsiCharSet = 0;
inline constexpr int kBkTransparent = 1;
inline constexpr int kBkOpaque = 2;

struct FaceListEntry {
  char faceName[32] = {};  // CP932, zero-terminated
  uint8_t charSet = 0;
};

// Where the open font draws: the back buffer, or draw object 2 or 3.
inline constexpr int kTextOnNothing = 0;
inline constexpr int kTextOnBackBuffer = -1;

// The device context the text calls draw through. A context taken from a surface starts with
// black text on an opaque white background, as a fresh one did.
struct TextContext {
  int target = kTextOnNothing;
  int held = 0;  // 1 from taking the context to giving it back
  uint32_t textColor = 0x000000;
  uint32_t backColor = 0xFFFFFF;
  int backMode = kBkOpaque;
};

struct TextState {
  LogFont fontDesc;
  int fontHeight = 0;
  int fontHandle = 0;  // the rasteriser's font of the last creation (0: none could be made)
  TextContext textDC;
  uint32_t textColor = 0;
  uint32_t shadowColor = 0;
  FaceListEntry faceList[kFaceListSize];
  int faceCount = 0;
  std::vector<vuPlatform::Rect> textBoxes = std::vector<vuPlatform::Rect>(kTextBoxCount);
  int boxCount = 0;
  int revealIndex = 0;
  float revealTimer = 0.0f;
  int blitAfterCompose = 0;  // 1 once InitFonts has run
  // Frame-rate overlay.
  float fpsRate = 0.0f;
  float fpsHighest = 0.0f;
  float fpsLowest = 999.9f;
  int fpsFrames = 0;
  uint32_t fpsNextTime = 0;
};

}  // namespace vuDraw
