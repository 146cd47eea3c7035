// Laid-out text blocks: characters placed one by one inside a right and a bottom limit, with
// hanging punctuation, shadow and thickening, composed on the Font sprite (draw object 2) and
// copied onto the back buffer at once or a character at a time (RevealText).
#include "draw/text/text_block.h"

#include <algorithm>
#include <climits>

#include "base/system.h"
#include "draw/blit.h"
#include "draw/draw.h"
#include "draw/fill.h"
#include "draw/text/text.h"
#include "draw/text/text_context.h"

namespace vuDraw {
namespace text {
namespace {

using vuPlatform::Rect;

constexpr int kFontSprite = 2;

// The hanging characters in their CP932 codes, in the order they are looked up.
constexpr unsigned kHanging[] = {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8163, 0x8164, 0x8168,
                                 0x8166, 0x8169, 0x8176, 0x2C,   0x2E,   0x8140, 0x20};

struct Style {
  bool shadow = false;
  int h = 0;  // thicken horizontally
  int v = 0;  // thicken vertically
};

// Positions past the int range stay at its end, far off every surface.
int Saturated(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// One character with its cell's top-left at (left, top): shadow first, then the text colour
// once more for each thickening direction.
void DrawChar(const char* s, size_t at, int bytes, int left, int top, const Style& style) {
  TextContext& dc = state.textDC;
  const int x1 = Saturated(int64_t{left} + 1), y1 = Saturated(int64_t{top} + 1);
  if (style.shadow) {
    dc.textColor = state.shadowColor;
    TextOut(Saturated(int64_t{left} + 1 + style.h), Saturated(int64_t{top} + 1 + style.v), s + at,
            bytes);
  }
  dc.textColor = state.textColor;
  TextOut(left, top, s + at, bytes);
  if (style.h) TextOut(x1, top, s + at, bytes);
  if (style.h && style.v) TextOut(x1, y1, s + at, bytes);
  if (style.v) TextOut(left, y1, s + at, bytes);
}

Rect Cell(int64_t left, int64_t top, int cx, int cy) {
  return {Saturated(left), Saturated(top), Saturated(left + cx), Saturated(top + cy)};
}

// Lays s out from (x, y) and draws it onto the open context (the Font sprite).
void LayOut(int x, int y, int right, int bottom, const char* s, int styleWord) {
  const Style style = {(styleWord & kStyleShadow) != 0, (styleWord & kStyleThickenH) ? 1 : 0,
                       (styleWord & kStyleThickenV) ? 1 : 0};
  int64_t penX = x, penY = y;
  int64_t lineHeight = static_cast<int64_t>(styleWord & kStyleSpacingMask) + state.fontHeight;
  StartBoxes(x, y);
  size_t at = 0;
  for (;;) {
    const Char c = NextChar(s, at);
    if (c.bytes == 0) return;
    Extent e = MeasureChar(c.code);
    if (style.shadow) ++e.cx, ++e.cy;
    e.cx += style.h;
    e.cy += style.v;
    const int64_t startX = penX;
    const Rect cell = Cell(penX, penY, e.cx, e.cy);
    PushBox(cell);
    penX += e.cx;
    lineHeight = std::max<int64_t>(lineHeight, e.cy);
    const bool lineFeed = c.code == kLineFeed;
    if (penX <= right && !lineFeed) {
      DrawChar(s, at, c.bytes, cell.left, cell.top, style);
      ExtendBlockBox(cell);
      at += c.bytes;
      continue;
    }
    --state.boxCount;  // the cell is withdrawn
    const bool hangs = penX > right && Hangs(c.code);
    if (hangs) {
      DrawChar(s, at, c.bytes, cell.left, cell.top, style);
      ExtendBlockBox(cell);
    }
    const bool again = !hangs && !lineFeed;
    // A character too wide for an empty line would be tried again on every following line,
    // drawing nothing, until the bottom limit: the block ends here with the same result.
    if (again && startX == x) return;
    if (!again) at += c.bytes;
    penX = x;
    penY += lineHeight;
    if (penY + lineHeight >= bottom) return;
  }
}

}  // namespace

bool Hangs(unsigned code) {
  return std::find(std::begin(kHanging), std::end(kHanging), code) != std::end(kHanging);
}

uint32_t GuardColor(uint32_t c) {
  const bool dark = (c & 0xFF) < 16 && ((c >> 8) & 0xFF) < 16 && ((c >> 16) & 0xFF) < 16;
  return dark ? 0x101010 : c;
}

void GuardColors() {
  state.textColor = GuardColor(state.textColor);
  state.shadowColor = GuardColor(state.shadowColor);
}

void StartBoxes(int x, int y) {
  state.textBoxes[0] = {x, y, x, y};
  state.boxCount = 1;
}

void PushBox(const Rect& cell) {
  if (state.boxCount >= static_cast<int>(state.textBoxes.size()))
    state.textBoxes.resize(state.textBoxes.size() * 2);
  state.textBoxes[state.boxCount++] = cell;
}

void ExtendBlockBox(const Rect& r) {
  Rect& box = state.textBoxes[0];
  box.left = std::min(box.left, r.left);
  box.top = std::min(box.top, r.top);
  box.right = std::max(box.right, r.right);
  box.bottom = std::max(box.bottom, r.bottom);
}

void DrawComposedBox(const Rect& box) {
  Draw(box.left, box.top, kFontSprite, box.left, box.top, box.right, box.bottom);
}

}  // namespace text

void PutTextBlock(int x, int y, int right, int bottom, const char* s, int style) {
  text::ReleaseContext();
  ClearObject(text::kFontSprite);
  text::OpenFontOn(text::kFontSprite);
  state.textDC.backMode = kBkTransparent;
  text::GuardColors();
  text::LayOut(x, y, right, bottom, s != nullptr ? s : "", style);
  text::ReleaseContext();
  if (state.blitAfterCompose) text::DrawComposedBox(state.textBoxes[0]);
  text::OpenFontOn(kTextOnBackBuffer);
  state.revealIndex = 0;
  state.revealTimer = 0.0f;
  state.blitAfterCompose = 1;
}

void PrepareTextBlock(int x, int y, int right, int bottom, const char* s, int style) {
  state.blitAfterCompose = 0;
  PutTextBlock(x, y, right, bottom, s, style);
}

int RevealText(float interval) {
  if (interval == 0.0f || state.revealIndex > state.boxCount) {
    text::DrawComposedBox(state.textBoxes[0]);
    state.revealIndex = state.boxCount + 1;
  } else {
    for (int i = 1; i < state.revealIndex; ++i) text::DrawComposedBox(state.textBoxes[i]);
  }
  if (state.revealIndex > state.boxCount) return 1;
  state.revealTimer += vuSystem::state.frameSeconds;
  if (state.revealTimer >= interval) {
    ++state.revealIndex;
    state.revealTimer = 0.0f;
  }
  return 0;
}

}  // namespace vuDraw
