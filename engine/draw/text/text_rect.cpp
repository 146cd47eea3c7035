// Word-wrapped text in a rectangle (DrawText with word breaks): lines break at line feeds,
// after spaces, and on either side of a double-byte character; a word longer than the
// rectangle stays whole and is clipped. Lines are cell-high and aligned left, centre or right.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/text/text.h"
#include "draw/text/text_context.h"

namespace vuDraw {
namespace {

struct Line {
  size_t start = 0;
  size_t end = 0;  // bytes [start, end) are drawn
  int64_t width = 0;
};

// The last place the line may break: before this byte, the line then being `width` wide. A
// run of spaces offers one opening, before its first space, so no line ends in spaces.
struct Opening {
  size_t at = 0;
  int64_t width = 0;
  bool set = false;
};

bool IsDoubleByte(const text::Char& c) { return c.bytes == 2; }
bool IsSpace(const text::Char& c) { return c.code == ' '; }

size_t SkipSpaces(const char* s, size_t at) {
  while (s[at] == ' ') ++at;
  return at;
}

// Lays out one line from `at`; returns where the next line starts (npos when none does).
size_t OneLine(const char* s, size_t at, int64_t width, Line* line) {
  line->start = at;
  int64_t w = 0;
  Opening opening;
  bool previousDouble = false;
  for (;;) {
    const text::Char c = text::NextChar(s, at);
    if (c.bytes == 0) {
      *line = {line->start, at, w};
      return std::string::npos;
    }
    if (c.code == '\r' || c.code == '\n') {
      *line = {line->start, at, w};
      return at + 1 + (c.code == '\r' && s[at + 1] == '\n' ? 1 : 0);
    }
    const bool mayBreakBefore =
        at > line->start && (IsSpace(c) || IsDoubleByte(c) || previousDouble);
    if (mayBreakBefore && s[at - 1] != ' ') opening = {at, w, true};
    const int cx = text::MeasureChar(c.code).cx;
    if (!IsSpace(c) && at > line->start && w + cx > width && opening.set) {
      *line = {line->start, opening.at, opening.width};
      return SkipSpaces(s, opening.at);
    }
    w += cx;
    previousDouble = IsDoubleByte(c);
    at += c.bytes;
  }
}

// Every line of s in a rectangle of that width.
const std::vector<Line>& WrapLines(const char* s, int64_t width) {
  static std::vector<Line> lines;  // kept between calls: no allocation once it has grown
  lines.clear();
  if (s == nullptr || s[0] == '\0') return lines;
  size_t at = 0;
  while (at != std::string::npos) {
    Line line;
    at = OneLine(s, at, width, &line);
    lines.push_back(line);
    if (at != std::string::npos && s[at] == '\0') break;  // a final line break opens no line
  }
  return lines;
}

bool CanDraw() { return state.textDC.held && text::FontCellHeight() > 0; }

}  // namespace

void PutTextRect(int left, int top, int right, int bottom, const char* s, int align) {
  if (align < 0 || align > 2 || !CanDraw()) return;
  const int height = text::FontCellHeight();
  const vuPlatform::Rect clip = {left, top, right, bottom};
  int64_t y = top;
  for (const Line& line : WrapLines(s, static_cast<int64_t>(right) - left)) {
    if (y >= bottom) break;
    int64_t x = left;
    if (align == 1) x = left + (static_cast<int64_t>(right) - left - line.width) / 2;
    if (align == 2) x = static_cast<int64_t>(right) - line.width;
    text::TextOut(static_cast<int>(x), static_cast<int>(y), s + line.start, line.end - line.start,
                  &clip);
    y += height;
  }
}

int MeasureTextRect(int left, int top, int right, int bottom, const char* s) {
  if (!CanDraw()) return 0;
  const int64_t height =
      static_cast<int64_t>(WrapLines(s, static_cast<int64_t>(right) - left).size()) *
      text::FontCellHeight();
  return height > INT32_MAX ? INT32_MAX : static_cast<int>(height);
}

}  // namespace vuDraw
