// Smooth text blocks: glyphs are drawn at twice the size into a one-line buffer (the Font
// buffer sprite, draw object 3); each finished line segment is filtered down to screen size
// onto the Font sprite (draw object 2) over the back buffer's pixels, then copied or revealed.
// Buffer coordinates are twice-size pixels; halving gives screen pixels.
#include <algorithm>

#include "draw/draw.h"
#include "draw/fill.h"
#include "draw/text/text.h"
#include "draw/text/text_block.h"
#include "draw/text/text_context.h"
#include "draw/text/text_filter.h"

namespace vuDraw {
namespace {

using vuPlatform::Rect;

constexpr int kFontBufferSprite = 3;

struct Style {
  bool shadow = false;
  int h = 0;
  int v = 0;
};

struct Layout {
  int x = 0;
  int right = 0;
  int bottom = 0;
  int64_t base = 0;   // line height a segment starts with: spacing + font height
  int64_t lineX = 0;  // screen x of the current segment
  int64_t lineY = 0;
  int64_t segX = 0;  // pen in the line buffer
  int64_t segHeight = 0;
};

void OpenBuffer() {
  text::OpenFontOn(kFontBufferSprite);
  state.textDC.backMode = kBkTransparent;
}

// One character into the line buffer, row 0 being the top of the line.
void DrawIntoBuffer(const char* s, size_t at, int bytes, int64_t segX, const Style& st) {
  TextContext& dc = state.textDC;
  const int x = static_cast<int>(segX);
  if (st.shadow) {
    dc.textColor = state.shadowColor;
    text::TextOut(x + 2 + st.h, 2 + st.v, s + at, bytes);
  }
  dc.textColor = state.textColor;
  text::TextOut(x, 0, s + at, bytes);
  if (st.h) text::TextOut(x + 1, 0, s + at, bytes);
  if (st.h && st.v) text::TextOut(x + 1, 1, s + at, bytes);
  if (st.v) text::TextOut(x, 1, s + at, bytes);
}

// The segment's height clipped at the bottom limit (in buffer pixels).
int64_t ClippedHeight(const Layout& l) {
  int64_t h = l.segHeight;
  const int64_t over = l.lineY + l.segHeight / 2 - l.bottom;
  if (over > 0) h -= 2 * over;
  return h;
}

void ExtendRightBottom(int64_t right, int64_t bottom) {
  Rect& box = state.textBoxes[0];
  box.right = static_cast<int>(std::max<int64_t>(box.right, right));
  box.bottom = static_cast<int>(std::max<int64_t>(box.bottom, bottom));
}

// Filters the buffer's segment onto the screen position of the line; the caller holds no
// context on the buffer while this runs.
void FilterSegment(const Layout& l) {
  const int64_t h = ClippedHeight(l);
  ExtendRightBottom(l.lineX + l.segX / 2, l.lineY + h / 2);
  text::SmoothLineFilter(static_cast<int>(l.lineX), static_cast<int>(l.lineY), 0, 0,
                         static_cast<int>(l.segX), static_cast<int>(h));
}

// A character too wide for an empty line is tried on every following line until the bottom
// limit, each try only lowering the bounding box. The tries are counted here instead of run:
// the lines well above the bottom all extend it to their own bottom, the last few are clipped.
void RunOutTries(Layout* l) {
  const int64_t step = l->segHeight / 2;
  if (step <= 0) return;  // the tries would never reach the bottom
  const int64_t lines = (l->bottom - l->lineY) / step;
  if (lines > 3) {
    l->lineY += (lines - 2) * step;
    ExtendRightBottom(l->x, l->lineY);
  }
  while (l->lineY < l->bottom) {
    ExtendRightBottom(l->x, l->lineY + ClippedHeight(*l) / 2);
    l->lineY += step;
  }
}

// Lays s out; returns when the string ends or the bottom limit is reached.
void LayOut(Layout& l, const char* s, const Style& st) {
  size_t at = 0;
  for (;;) {
    const text::Char c = text::NextChar(s, at);
    if (c.bytes == 0) return;
    const bool lineFeed = c.code == text::kLineFeed;
    if (!lineFeed) DrawIntoBuffer(s, at, c.bytes, l.segX, st);
    text::Extent e = text::MeasureChar(c.code);
    e.cx += e.cx & 1;
    e.cy += e.cy & 1;
    if (st.shadow) e.cx += 2, e.cy += 2;
    e.cx += st.h;
    e.cy += st.v;
    const int64_t cellX = l.lineX + l.segX / 2;
    text::PushBox({static_cast<int>(cellX), static_cast<int>(l.lineY),
                   static_cast<int>(cellX + e.cx / 2), static_cast<int>(l.lineY + e.cy / 2)});
    l.segX += e.cx;
    l.segHeight = std::max<int64_t>(l.segHeight, e.cy);
    const bool pastRight = l.lineX + l.segX / 2 >= l.right;
    if (!pastRight && l.segX < state.screenWidth && !lineFeed) {
      at += c.bytes;
      continue;
    }
    // Flush the segment.
    --state.boxCount;
    const bool hangs = pastRight && text::Hangs(c.code);
    const bool again = !hangs && !lineFeed;
    if (again)
      l.segX -= e.cx;
    else
      at += c.bytes;
    text::ReleaseContext();
    FilterSegment(l);
    ClearObject(kFontBufferSprite);
    OpenBuffer();
    const int64_t lineXBefore = l.lineX, lineYBefore = l.lineY;
    const bool emptySegment = l.segX == 0;
    l.lineX += l.segX / 2;
    if (l.lineX + e.cx / 2 >= l.right || lineFeed) {
      l.lineX = l.x;
      l.lineY += l.segHeight / 2;
    }
    const int64_t height = l.segHeight;
    l.segX = 0;
    l.segHeight = l.base;
    if (l.lineY >= l.bottom) return;
    // The same character on an empty segment at the same x would be laid out exactly as now.
    if (again && emptySegment && l.lineX == lineXBefore) {
      if (l.lineY == lineYBefore) return;  // it could never be placed: end the block
      l.segHeight = height;
      RunOutTries(&l);
      return;
    }
  }
}

}  // namespace

void CreateSmoothFont(int face, int size) {
  text::CreateFontOn(kFontBufferSprite, face, static_cast<int>(static_cast<int64_t>(size) * 2), 0,
                     0, 0, 0);
}

void CreateSmoothFontByName(const char* face, int size) {
  text::CreateFontByNameOn(kFontBufferSprite, face,
                           static_cast<int>(static_cast<int64_t>(size) * 2), 0, 0, 0, 0);
}

void DeleteSmoothFont() { text::ReleaseContext(); }

void PutSmoothTextBlock(int x, int y, int right, int bottom, const char* s, int style) {
  ClearObject(2);
  text::ReleaseContext();
  ClearObject(kFontBufferSprite);
  OpenBuffer();
  text::GuardColors();
  const Style st = {(style & text::kStyleShadow) != 0, (style & text::kStyleThickenH) ? 1 : 0,
                    (style & text::kStyleThickenV) ? 1 : 0};
  Layout l;
  l.x = x;
  l.right = right;
  l.bottom = bottom;
  l.base = static_cast<int64_t>(style & text::kStyleSpacingMask) + state.fontHeight;
  l.lineX = x;
  l.lineY = y;
  l.segHeight = l.base;
  text::StartBoxes(x, y);
  LayOut(l, s != nullptr ? s : "", st);
  if (l.segX != 0) {  // the last segment, where the string ended
    text::ReleaseContext();
    FilterSegment(l);
    text::OpenFontOn(kFontBufferSprite);
  }
  if (state.blitAfterCompose) text::DrawComposedBox(state.textBoxes[0]);
  state.revealIndex = 0;
  state.revealTimer = 0.0f;
  state.blitAfterCompose = 1;
}

void PrepareSmoothTextBlock(int x, int y, int right, int bottom, const char* s, int style) {
  state.blitAfterCompose = 0;
  PutSmoothTextBlock(x, y, right, bottom, s, style);
}

}  // namespace vuDraw
