// The CP932 text layout on any bytes: the first bytes choose the font, the block's place and
// limits and its style; the rest is the text (up to its first zero byte). Laid-out and smooth
// blocks, their reveal, and wrapped text in a rectangle must stay inside the engine's tables
// and surfaces for any string, including a lead byte at the very end.
#include <string>

#include "draw/text/text_block.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() { return at < size ? data[at++] : 0; }
  int Signed16() { return static_cast<int16_t>(Next() | Next() << 8); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::StartEngine();
  Bytes in{data, size};
  const int mode = in.Next();
  const int face = mode & 1;
  // Up to 31 pixels (62 for the smooth block, drawn at twice the size): every row of a line
  // goes through the instrumented filters, so taller lines cost far more per input and reach
  // nothing smaller ones do not; narrow blocks still break a line at every character.
  const int height = 4 + in.Next() % 28;
  const int x = in.Signed16() % 700;
  const int y = in.Signed16() % 520;
  const int right = in.Signed16() % 700;
  const int bottom = in.Signed16() % 520;
  const int style = in.Next() | (in.Next() & 7) << 8;
  const std::string text(reinterpret_cast<const char*>(data + in.at), size - in.at);
  const char* s = text.c_str();

  vuDraw::SetTextColors(0xFFFFFF, 0x202020, mode & 2 ? 1 : 0);
  if (mode & 4) {
    vuDraw::CreateSmoothFont(face, height);
    vuDraw::PrepareSmoothTextBlock(x, y, right, bottom, s, style);
    vuDraw::DeleteSmoothFont();
  } else {
    vuDraw::CreateFont(face, height, mode & 8 ? 900 : 0, mode & 16 ? 700 : 0, 0, 0);
    vuDraw::PrepareTextBlock(x, y, right, bottom, s, style);
  }
  Require(vuDraw::state.boxCount >= 1 &&
              vuDraw::state.boxCount <= static_cast<int>(vuDraw::state.textBoxes.size()),
          "the box table holds every box");
  for (int i = 0; i < 4 && vuDraw::RevealText(0.01f) == 0; ++i) {
    vuSystem::state.frameSeconds = 0.02f;
  }
  vuDraw::RevealText(0.0f);
  vuDraw::PutTextRect(x, y, right, bottom, s, mode >> 5 & 3);
  vuDraw::MeasureTextRect(x, y, right, bottom, s);
  vuDraw::DeleteFont();
  return 0;
}
