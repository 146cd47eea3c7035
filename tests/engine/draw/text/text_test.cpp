// One-line and rectangle text on the back buffer: ink and background pixels, black drawn as
// it is, alignment and word wrapping, clipping to the rectangle, and the debug text calls.
#include <algorithm>
#include <string>
#include <vector>

#include "draw/gdi.h"
#include "draw/text/glyph_cache.h"
#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::Back;
using drawtest::BackPixel;
using vuDraw::state;

constexpr uint16_t kGround = 0x1234;

class TextTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    drawtest::FillSurface(Back(), kGround);
  }
  static uint16_t Pixel(uint32_t colorRef) {
    return vuDraw::ColorRefToPixel(state.pixelFormat, colorRef);
  }
  // The back buffer after drawing with a fresh ground and the Gothic 16 font, white text.
  template <typename Draw>
  static vuDraw::PixelBlock Drawn(Draw draw) {
    drawtest::FillSurface(Back(), kGround);
    vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
    vuDraw::SetTextColors(0xFFFFFF, 0, 1);
    draw();
    vuDraw::DeleteFont();
    return Back().pixels;
  }
  static int CountPixels(int left, int top, int right, int bottom, uint16_t value) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += BackPixel(x, y) == value;
    return n;
  }
};

TEST_F(TextTest, TransparentTextChangesOnlyInkPixels) {
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0x00FF00, 0x800000, 1);
  vuDraw::PutText(20, 30, "AB");
  const uint16_t ink = Pixel(0x00FF00);
  const int inked = CountPixels(20, 30, 36, 46, ink);
  EXPECT_GT(inked, 20);
  EXPECT_EQ(CountPixels(20, 30, 36, 46, kGround), 16 * 16 - inked);
  EXPECT_EQ(CountPixels(0, 0, 640, 480, ink), inked);  // nothing outside the two cells
}

TEST_F(TextTest, OpaqueTextFillsExactlyItsCells) {
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0x800000, 0);
  vuDraw::PutText(20, 30, "AB");
  const int ink = CountPixels(20, 30, 36, 46, Pixel(0xFFFFFF));
  const int back = CountPixels(20, 30, 36, 46, Pixel(0x800000));
  EXPECT_GT(ink, 20);
  EXPECT_EQ(ink + back, 16 * 16);
  EXPECT_EQ(CountPixels(0, 0, 640, 480, kGround), 640 * 480 - 16 * 16);
}

TEST_F(TextTest, BlackTextIsDrawnBlackUnchanged) {
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0x000000, 0, 1);
  vuDraw::PutText(0, 0, "W");
  EXPECT_GT(CountPixels(0, 0, 8, 16, 0), 10);
  EXPECT_EQ(state.textColor, 0u);
}

TEST_F(TextTest, TextOffTheSurfaceIsClippedAndWithoutAnOpenFontNothingIsDrawn) {
  const vuDraw::PixelBlock ground = Back().pixels;
  EXPECT_NE(Drawn([] { vuDraw::PutText(-4, -8, "AB"); }), ground);
  EXPECT_EQ(Drawn([] { vuDraw::PutText(2147483600, 2147483600, "far away"); }), ground);
  EXPECT_EQ(Drawn([] { vuDraw::PutText(-2147483600, 5, "far away"); }), ground);
  EXPECT_EQ(Drawn([] {
              vuDraw::DeleteFont();
              vuDraw::PutText(10, 10, "closed");
            }),
            ground);
}

// Every pixel drawn is a set pixel of a glyph's bitmap in its cell, and every set pixel on the
// screen is drawn: narrow glyphs (drawn a row at a time from their ink words) and glyphs wider
// than a word (drawn as runs), whole and cut by the screen's edges.
TEST_F(TextTest, TheInkDrawnIsExactlyTheGlyphBitmaps) {
  const char kText[] = "W@Mg#j|m%";
  const struct {
    int height, x, y;
  } cases[] = {{16, 20, 30}, {16, -5, 470}, {40, 10, 200}, {40, 600, -9}, {96, -20, 420}};
  bool narrow = false, wide = false;
  for (const auto& c : cases) {
    drawtest::FillSurface(Back(), kGround);
    vuDraw::CreateFont(1, c.height, 0, 0, 0, 0);
    vuDraw::SetTextColors(0xFFFFFF, 0, 1);
    vuDraw::PutText(c.x, c.y, kText);
    const uint16_t ink = Pixel(0xFFFFFF);
    std::vector<uint16_t> expected(Back().pixels.begin(), Back().pixels.end());
    std::fill(expected.begin(), expected.end(), kGround);
    int along = 0;
    for (const char* p = kText; *p != 0; ++p) {
      const vuDraw::Glyph* g = vuDraw::GetGlyph(state.fontHandle, static_cast<uint8_t>(*p));
      ASSERT_NE(g, nullptr);
      (g->width <= vuDraw::kInkRowBits ? narrow : wide) = true;
      EXPECT_EQ(g->rowInk != nullptr, g->width <= vuDraw::kInkRowBits && g->runCount > 0) << *p;
      for (int gy = 0; gy < g->height; ++gy)
        for (int gx = 0; gx < g->width; ++gx) {
          const int x = c.x + along + g->left + gx, y = c.y + g->top + gy;
          if (g->bits[gy * g->width + gx] && x >= 0 && x < 640 && y >= 0 && y < 480)
            expected[static_cast<size_t>(y) * 640 + x] = ink;
        }
      along += g->advance;
    }
    vuDraw::DeleteFont();
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); ++i) wrong += Back().pixels[i] != expected[i];
    EXPECT_EQ(wrong, 0) << "height " << c.height << " at " << c.x << "," << c.y;
    EXPECT_GT(std::count(expected.begin(), expected.end(), ink), 40);
  }
  EXPECT_TRUE(narrow);
  EXPECT_TRUE(wide);
}

TEST_F(TextTest, RectangleAlignmentPlacesTheLine) {
  // "AB" is 16 pixels wide in a 100-pixel rectangle from x = 50.
  struct Case {
    int align;
    int x;
  } cases[] = {{0, 50}, {1, 92}, {2, 134}};
  for (const Case& c : cases) {
    const auto rect = Drawn([&] { vuDraw::PutTextRect(50, 40, 150, 100, "AB", c.align); });
    const auto line = Drawn([&] { vuDraw::PutText(c.x, 40, "AB"); });
    EXPECT_EQ(rect, line) << "align " << c.align;
  }
  const vuDraw::PixelBlock ground = Drawn([] {});
  EXPECT_EQ(Drawn([] { vuDraw::PutTextRect(50, 40, 150, 100, "AB", 3); }), ground);
  EXPECT_EQ(Drawn([] { vuDraw::PutTextRect(50, 40, 150, 100, "AB", -1); }), ground);
}

TEST_F(TextTest, WrappedLinesBreakAtSpacesBetweenDoubleByteCharactersAndAtLineFeeds) {
  struct Case {
    const char* text;
    int width;
    int lines;
  } cases[] = {
      {"", 100, 0},
      {"AAAA BBBB", 80, 1},
      {"AAAA BBBB", 40, 2},
      {"AAAA    BBBB", 40, 2},  // the spaces go with the break
      {"AAAAAAAAAAAA", 40, 1},  // a long word stays whole
      {"あいうえお", 32, 3},    // between any two double-byte characters
      {"ABあい", 32, 2},
      {"A\nB", 100, 2},
      {"A\r\nB", 100, 2},
      {"A\n\nB", 100, 3},
      {"A\n", 100, 1},
  };
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  for (const Case& c : cases)
    EXPECT_EQ(vuDraw::MeasureTextRect(10, 10, 10 + c.width, 20, c.text), 16 * c.lines)
        << '"' << c.text << "\" in " << c.width;
  vuDraw::DeleteFont();
  EXPECT_EQ(vuDraw::MeasureTextRect(10, 10, 110, 20, "closed"), 0);
}

TEST_F(TextTest, WrappedTextIsDrawnLineByLineAndClippedToTheRectangle) {
  const auto wrapped = Drawn([] { vuDraw::PutTextRect(10, 10, 50, 200, "AAAA BBBB CCCC", 0); });
  const auto lines = Drawn([] {
    vuDraw::PutText(10, 10, "AAAA");
    vuDraw::PutText(10, 26, "BBBB");
    vuDraw::PutText(10, 42, "CCCC");
  });
  EXPECT_EQ(wrapped, lines);
  // A rectangle 20 pixels high shows the first line and the top 4 rows of the second.
  const auto clipped = Drawn([] { vuDraw::PutTextRect(10, 10, 50, 30, "AAAA BBBB CCCC", 0); });
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const size_t i = static_cast<size_t>(y) * 640 + x;
      const bool inside = x >= 10 && x < 50 && y >= 10 && y < 30;
      ASSERT_EQ(clipped[i], inside ? lines[i] : kGround) << x << "," << y;
    }
}

TEST_F(TextTest, DebugTextIsWhiteOnNavyAndDebugTextFCutsLongTexts) {
  vuDraw::DebugText(4, 4, "debug");
  EXPECT_EQ(state.textDC.held, 0);
  const int ink = CountPixels(4, 4, 34, 16, Pixel(0xFFFFFF));
  EXPECT_GT(ink, 10);
  EXPECT_EQ(ink + CountPixels(4, 4, 34, 16, Pixel(0x800000)), 30 * 12);

  const std::string longText(600, 'x');
  const auto cut = Drawn([&] { vuDraw::DebugTextF(0, 100, "%s%d", longText.c_str(), 12345); });
  const auto first255 = Drawn([&] { vuDraw::DebugText(0, 100, longText.substr(0, 255).c_str()); });
  EXPECT_EQ(cut, first255);
  const auto formatted = Drawn([] { vuDraw::DebugTextF(0, 0, "%d fps %s", 60, "ok"); });
  EXPECT_EQ(formatted, Drawn([] { vuDraw::DebugText(0, 0, "60 fps ok"); }));
}

}  // namespace
