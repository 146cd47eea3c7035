// A sample screen of the engine's text: both standard faces at several sizes, bold, italic,
// underline and turned text, wrapped and aligned text, a laid-out block with shadow and a
// smooth block of Japanese text over a gradient, and the frame-rate line.
//   example_text_sample --window                 (Escape quits)
//   example_text_sample --headless --frames 2 --shot 2:text.bmp
#include <cstdio>

#include "vu.h"

namespace {

const char kBlock[] =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
    "所でニャーニャー泣いていた事だけは記憶している。\nLine feeds, hanging punctuation, and "
    "shadowed text.";
const char kSmooth[] =
    "なめらかな文字：二倍の大きさで描いた文字を縮小し、背景と混ぜて輪郭を滑らかにします。"
    "Smooth text, mixed with the background.";

// FillRect takes pixel values in the back buffer's format, while SetTextColors is given colours as
// 0x00BBGGRR, so only fills go through here.
uint16_t Pixel(uint32_t colorRef) {
  return vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, colorRef);
}

void Background() {
  for (int y = 0; y < 480; ++y) {
    // Rises from 40 at the top to 99 at the bottom; at row 240 it is 70, giving blue 70, green 35
    // and red 24. Multiplying before dividing matters, as y / 480 would be 0 on every row.
    const uint32_t c = static_cast<uint32_t>(40 + y * 60 / 480);
    vuDraw::FillRect(0, y, 640, y + 1, Pixel(c << 16 | (c / 2) << 8 | 24));
  }
  vuDraw::FillRect(330, 330, 630, 470, Pixel(0xC88C5A));  // lighter ground for the smooth block
  // Repaints the lower part of the panel darker, so the smooth text crosses two grounds and its
  // mixed edges can be judged on both.
  vuDraw::FillRect(330, 390, 630, 470, Pixel(0x784828));
}

void FaceLines(int face, int x, int y) {
  const int sizes[] = {12, 16, 24, 32};
  for (int size : sizes) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %d あア漢字 Ag", face == 0 ? "明朝" : "ゴシック", size);
    // No font handle is passed about: PutText uses the font created last, so each size is created,
    // used and deleted before the next.
    vuDraw::CreateFont(face, size, 0, 0, 0, 0);
    vuDraw::SetTextColors(face == 0 ? 0xF0F0F0 : 0xB2D7FF, 0, 1);
    vuDraw::PutText(x, y, line);
    vuDraw::DeleteFont();
    // The four sizes and their gaps add up to 100 rows: a column begun at 20 ends at 120, just
    // above the second one at 124.
    y += size + 4;
  }
}

void Styles() {
  // [guide:fonts]
  // Face 1 Gothic (0 Mincho), 16 pixels, angle 0, bold; text black, then the same text white
  // one pixel up and left: a drop shadow.
  vuDraw::CreateFont(1, 16, 0, 1, 0, 0);
  vuDraw::SetTextColors(0, 0, 1);
  // The dark copy goes first, one pixel left and down, and the light copy over it makes it a
  // shadow. Both use the same font; only the colours change.
  vuDraw::PutText(10, 231, "SCORE 0012340  太字");
  vuDraw::SetTextColors(0xFFD7B2, 0, 1);
  vuDraw::PutText(11, 230, "SCORE 0012340  太字");
  vuDraw::DeleteFont();
  vuDraw::CreateFont(0, 20, 0, 0, 1, 1);
  // The final 0 makes the background solid, so 0x404040 is painted behind the letters; the other
  // styles pass 1 and leave it transparent.
  vuDraw::SetTextColors(0x80FFFF, 0x404040, 0);
  vuDraw::PutText(10, 256, "斜体と下線 Italic, underlined");
  vuDraw::DeleteFont();
  // [/guide:fonts]
  vuDraw::CreateFont(1, 16, 90, 0, 0, 0);
  vuDraw::SetTextColors(0x80FF80, 0, 1);
  vuDraw::PutText(612, 200, "縦に回した文字 90°");
  vuDraw::DeleteFont();
  vuDraw::CreateFont(1, 16, 20, 1, 0, 0);
  vuDraw::SetTextColors(0xFF80FF, 0, 1);
  vuDraw::PutText(360, 300, "Turned 20 degrees 斜め");
  vuDraw::DeleteFont();
}

void Wrapped() {
  // One pixel outside the text rectangle on each side, so the outline stays clear of the text.
  vuDraw::FrameRect(329, 19, 601, 121);
  // [guide:wrapped]
  vuDraw::CreateFont(1, 12, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0, 1);
  const char* text =
      "Word-wrapped text is centred in its rectangle. 日本語の文章は文字の間でも折り返します。";
  vuDraw::PutTextRect(330, 20, 600, 120, text, 1);
  char height[48];
  // Measured with the same rectangle and font as the text drawn above, so it has to come before
  // DeleteFont.
  std::snprintf(height, sizeof height, "height %d",
                vuDraw::MeasureTextRect(330, 20, 600, 120, text));
  vuDraw::PutTextRect(330, 104, 600, 120, height, 2);
  vuDraw::DeleteFont();
  // [/guide:wrapped]
}

void Blocks() {
  // [guide:blocks]
  // Style: bits 0-7 extra line spacing, 0x100 a shadow in the background colour.
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0x202060, 1);
  vuDraw::PutTextBlock(10, 290, 320, 470, kBlock, 2 | 0x100);
  vuDraw::DeleteFont();
  // Smooth text has its own pair of create and delete calls, separate from the ordinary font's.
  vuDraw::CreateSmoothFont(0, 18);
  vuDraw::SetTextColors(0xFFFFFF, 0x101030, 1);
  vuDraw::PutSmoothTextBlock(340, 336, 626, 470, kSmooth, 4 | 0x100);
  vuDraw::DeleteSmoothFont();
  // [/guide:blocks]
}

void Startup() { vuDraw::Screen(640, 480, 1); }

void Frame() {
  vuSystem::UpdateFrameClock();
  // Covers the whole screen, so nothing of the last frame remains. It has to come before the text,
  // because smooth letters are mixed with what lies beneath them.
  Background();
  FaceLines(0, 10, 20);
  FaceLines(1, 10, 124);
  Styles();
  Wrapped();
  Blocks();
  vuDraw::ShowFps();
  vuDraw::Present();
}

void OnKey(int key) {
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu text sample";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  return vuSystem::Main(argc, argv, game);
}
