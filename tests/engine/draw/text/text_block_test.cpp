// Laid-out text blocks: the box table (cells, bounding box, line breaks, spacing, shadow and
// thickening), hanging characters, the bottom stop, the colour guard, blocks longer than the
// table, and the order in which RevealText shows the characters.
#include <climits>
#include <string>

#include "draw/gdi.h"
#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::Back;
using drawtest::BackPixel;
using vuDraw::state;
using vuPlatform::Rect;

// Gothic 16: half-width characters are 8 x 16, full-width ones 16 x 16.
constexpr int kW = 8;
constexpr int kH = 16;

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

class TextBlockTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
    vuDraw::SetTextColors(0xFFFFFF, 0x0000FF, 1);
  }
  void TearDown() override { vuDraw::DeleteFont(); }

  // Entry 0 of the box table is the bounding box of the whole block and the characters follow from
  // entry 1. The count is asserted first so that the loop stays within the filled entries; a
  // failure leaves only this helper, and the calling test goes on.
  static void ExpectBoxes(const std::vector<Rect>& expected) {
    ASSERT_EQ(state.boxCount, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(SameRect(state.textBoxes[i], expected[i]))
          << "box " << i << " is " << Show(state.textBoxes[i]) << ", expected "
          << Show(expected[i]);
  }
  static bool Inked(const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (BackPixel(x, y) != 0) return true;
    return false;
  }
  static uint16_t Pixel(uint32_t colorRef) {
    return vuDraw::ColorRefToPixel(state.pixelFormat, colorRef);
  }
};

TEST_F(TextBlockTest, CellsFollowThePenAndLineFeedsStartNewLines) {
  // Four characters give five entries, since line feeds get no box. With 16-pixel lines from y 20,
  // the empty third line covers 52 to 68 and the full-width character starts at 68, which puts the
  // bottom of the bounding box at 84.
  vuDraw::PutTextBlock(10, 20, 200, 400, "AB\nC\n\nあ", 0);
  ExpectBoxes(
      {{10, 20, 26, 84}, {10, 20, 18, 36}, {18, 20, 26, 36}, {10, 36, 18, 52}, {10, 68, 26, 84}});
  EXPECT_TRUE(Inked({10, 20, 26, 36}));   // copied onto the back buffer at once
  EXPECT_FALSE(Inked({10, 52, 40, 68}));  // the empty line
}

TEST_F(TextBlockTest, StyleBitsSetSpacingShadowAndThickening) {
  struct Case {
    int style;
    int cx, cy;  // cell of one half-width character
    int lineHeight;
  } cases[] = {
      {0, kW, kH, kH},         {5, kW, kH, kH + 5},         {0x100, kW + 1, kH + 1, kH + 1},
      {0x200, kW + 1, kH, kH}, {0x400, kW, kH + 1, kH + 1}, {0x7FF, kW + 2, kH + 2, kH + 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style);
    vuDraw::PutTextBlock(0, 0, 1000, 1000, "A\nA", c.style);
    ExpectBoxes({{0, 0, c.cx, c.lineHeight + c.cy},
                 {0, 0, c.cx, c.cy},
                 {0, c.lineHeight, c.cx, c.lineHeight + c.cy}});
  }
}

TEST_F(TextBlockTest, ShadowAndThickeningDrawWhereDocumented) {
  vuDraw::SetTextColors(0xFFFFFF, 0x00FF00, 1);
  vuDraw::PutTextBlock(0, 0, 100, 100, "I", 0);
  const vuDraw::PixelBlock plain = Back().pixels;
  const uint16_t white = Pixel(0xFFFFFF), green = Pixel(0x00FF00);
  vuDraw::ClearScreen();
  vuDraw::PutTextBlock(0, 0, 100, 100, "I", 0x100 | 0x200);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The thickening repeats the ink one pixel to the right, and the shadow lies two right and
      // one down from the plain ink, beneath the text, so white wins where they overlap. The row
      // length of 640 is the screen width from SetUp.
      const bool ink = plain[y * 640 + x] != 0;
      const bool left = x > 0 && plain[y * 640 + x - 1] != 0;
      const bool shadow = x > 1 && y > 0 && plain[(y - 1) * 640 + x - 2] != 0;
      const uint16_t expected = ink || left ? white : shadow ? green : 0;
      ASSERT_EQ(BackPixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(TextBlockTest, ABlockAtTheEndOfTheIntRangeShowsNothing) {
  // Cells past the int range stay at its end instead of wrapping round onto the screen.
  vuDraw::SetTextColors(0xFFFFFF, 0x00FF00, 1);
  const vuDraw::PixelBlock before = Back().pixels;
  for (int style : {0, 0x100 | 0x200 | 0x400})
    for (int x : {INT_MAX - 3, INT_MAX})
      for (int y : {INT_MAX - 3, 0}) {
        // From INT_MAX - 3 an 8-pixel cell would end 5 past the range. With y at 0 the rows
        // themselves are on the screen, so a right edge that wrapped round could show there.
        vuDraw::PutTextBlock(x, y, INT_MAX, INT_MAX, "AB\nC", style);
        ASSERT_EQ(Back().pixels, before) << x << "," << y << " style " << style;
        const vuPlatform::Rect& box = vuDraw::state.textBoxes[0];
        EXPECT_LE(box.left, box.right);
        EXPECT_LE(box.top, box.bottom);
      }
}

TEST_F(TextBlockTest, PunctuationHangsPastTheRightLimitOtherCharactersMoveOn) {
  // Two 'A's fill the line up to 16; the right limit is 20, so a third character crosses it.
  struct Case {
    const char* text;
    bool hangs;
  } cases[] = {{"AA。", true}, {"AA、", true},  {"AA」", true},  {"AA.", true},
               {"AA,", true},  {"AA ", true},   {"AA　", true},  {"AA（", true},
               {"AAB", false}, {"AAあ", false}, {"AA「", false}, {"AA!", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vuDraw::ClearScreen();
    vuDraw::PutTextBlock(0, 0, 20, 100, c.text, 0);
    // A set high bit in the first byte marks the third character as full-width, 16 to 32 instead
    // of 16 to 24. That holds for these cases because none uses half-width katakana.
    const Rect third = {16, 0, 16 + (c.text[2] & 0x80 ? 2 * kW : kW), kH};
    if (c.hangs) {
      // A hanging character is drawn and stretches the bounding box past the limit of 20, but it
      // gets no entry of its own, so the table ends after the two letters.
      ExpectBoxes({{0, 0, third.right, kH}, {0, 0, 8, kH}, {8, 0, 16, kH}});
    } else {
      const Rect next = {0, kH, third.right - third.left, 2 * kH};
      ExpectBoxes({{0, 0, 16, 2 * kH}, {0, 0, 8, kH}, {8, 0, 16, kH}, next});
    }
    // Both kinds of space hang without leaving ink, and a character that moved on must leave this
    // cell blank.
    const bool visible = c.text[2] != ' ' && std::string(c.text + 2) != "　";
    EXPECT_EQ(Inked(third), c.hangs && visible);
  }
}

TEST_F(TextBlockTest, TheBlockStopsWhenTheNextLineWouldReachTheBottom) {
  // One character per line (right limit = one cell); lines at 0, 16, 32 ...
  struct Case {
    int bottom;
    int laidOut;
  } cases[] = {{0, 1}, {32, 1}, {33, 2}, {48, 2}, {49, 3}, {1000, 4}};
  // A further line is begun only if it ends above the bottom limit: the second line ends at 32, so
  // a limit of 32 stops the block and 33 lets it in. The first line is laid out even with a limit
  // of 0.
  for (const Case& c : cases) {
    vuDraw::PutTextBlock(0, 0, kW, c.bottom, "ABCD", 0);
    EXPECT_EQ(state.boxCount, c.laidOut + 1) << "bottom " << c.bottom;
    EXPECT_EQ(state.textBoxes[0].bottom, c.laidOut * kH) << "bottom " << c.bottom;
  }
}

TEST_F(TextBlockTest, ACharacterWiderThanTheLineIsNeverDrawnAndTheBlockEnds) {
  // With the bottom limit far away, trying it on every line would not end in any useful time.
  vuDraw::PutTextBlock(10, 10, 14, INT_MAX, "AB", 0);
  ExpectBoxes({{10, 10, 10, 10}});
  EXPECT_FALSE(Inked({0, 0, 640, 480}));
  // The three spaces get no entries and the x never fits, which leaves entry 0 alone.
  vuDraw::PutTextBlock(10, 10, 5, INT_MAX, "   x", 0);  // spaces hang even on a reversed line
  EXPECT_EQ(state.boxCount, 1);
}

TEST_F(TextBlockTest, AnEmptyStringComposesAnEmptyBlock) {
  vuDraw::PutTextBlock(30, 40, 200, 200, "", 0);
  ExpectBoxes({{30, 40, 30, 40}});
  EXPECT_FALSE(Inked({0, 0, 640, 480}));
}

TEST_F(TextBlockTest, DarkColoursAreLiftedSoTheyStayVisibleOnTheFontSprite) {
  // The guard acts only when all three channels are below 0x10, and then replaces the whole
  // colour: 0x00000F becomes 0x101010, while 0x10000F stays because one channel reaches 0x10.
  struct Case {
    uint32_t color;
    uint32_t guarded;
  } cases[] = {{0x000000, 0x101010}, {0x0F0F0F, 0x101010}, {0x00000F, 0x101010},
               {0x10000F, 0x10000F}, {0x0F100F, 0x0F100F}, {0xFFFFFF, 0xFFFFFF}};
  for (const Case& c : cases) {
    vuDraw::SetTextColors(c.color, c.color, 1);
    vuDraw::ClearScreen();
    vuDraw::PutTextBlock(0, 0, 100, 100, "W", 0x100);
    EXPECT_EQ(state.textColor, c.guarded);
    EXPECT_EQ(state.shadowColor, c.guarded);
    int ink = 0;
    for (int y = 0; y < kH + 1; ++y)
      for (int x = 0; x < kW + 1; ++x) {
        const uint16_t p = BackPixel(x, y);
        if (p != 0) {
          EXPECT_EQ(p, Pixel(c.guarded));
        }
        ink += p != 0;
      }
    EXPECT_GT(ink, 10) << std::hex << c.color;
  }
}

TEST_F(TextBlockTest, ABlockLongerThanTheTableIsLaidOutToItsEnd) {
  const std::string text(5000, 'A');
  vuDraw::PutTextBlock(0, 0, 640, INT_MAX, text.c_str(), 0);
  ASSERT_EQ(state.boxCount, 5001);
  const int perLine = 640 / kW;
  const Rect last = state.textBoxes[5000];
  EXPECT_TRUE(SameRect(last, {(4999 % perLine) * kW, (4999 / perLine) * kH,
                              (4999 % perLine + 1) * kW, (4999 / perLine + 1) * kH}))
      << Show(last);
}

TEST_F(TextBlockTest, PreparedBlocksAreRevealedACharacterPerInterval) {
  vuDraw::PrepareTextBlock(0, 0, 200, 100, "ABC", 0);
  EXPECT_FALSE(Inked({0, 0, 640, 480}));
  EXPECT_EQ(state.blitAfterCompose, 1);
  vuSystem::state.frameSeconds = 0.1f;
  struct Frame {
    int result;
    const char* shown;
  } frames[] = {{0, ""}, {0, ""}, {0, "A"}, {0, "AB"}, {0, "ABC"}, {1, "ABC"}, {1, "ABC"}};
  for (const Frame& f : frames) {
    // The screen is cleared before each call, so RevealText must redraw the characters already
    // shown. The first two calls show none, the fifth adds the last one, and the sixth is the
    // first to return 1; a further call still draws the block.
    vuDraw::ClearScreen();
    EXPECT_EQ(vuDraw::RevealText(0.1f), f.result);
    std::string shown;
    for (int i = 0; i < 3; ++i)
      if (Inked({i * kW, 0, (i + 1) * kW, kH})) shown += static_cast<char>('A' + i);
    EXPECT_EQ(shown, f.shown);
  }
}

TEST_F(TextBlockTest, RevealWithoutIntervalShowsTheWholeBlockAtOnce) {
  vuDraw::PrepareTextBlock(0, 0, 200, 100, "AB", 0);
  EXPECT_EQ(vuDraw::RevealText(0.0f), 1);
  EXPECT_TRUE(Inked({0, 0, kW, kH}));
  EXPECT_TRUE(Inked({kW, 0, 2 * kW, kH}));
}

}  // namespace
