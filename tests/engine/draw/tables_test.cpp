// The pixel-format fields and lookup tables the screen set-up builds, at their boundaries, for
// both 16-bit layouts.
#include "draw_fixture.h"

namespace {

using drawtest::PixelFormat;
using vuDraw::state;

// Checks the pixel-format fields and colour tables that set-up leaves in the shared engine state,
// by comparing them with values worked out by hand. The parameterised tests run once per 16-bit
// layout: SetUp starts an 8 x 8 screen in that format, and the test bodies then only read the
// state. Where the layouts differ, Is565 picks the expected values. The noise test stands outside
// the fixture, because it must seed the generator before the screen is started.
class TablesTest : public vutest::EngineTest, public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(8, 8, GetParam());
  }
  bool Is565() const { return !vuPlatform::IsRgb555(GetParam()); }
};

TEST_P(TablesTest, FormatFields) {
  struct Expected {
    // The first set holds the lowest bit of a field, the second the place where a five-bit level
    // goes. They differ only for the six-bit green: 5 against 6.
    uint16_t shifts[3], fiveShifts[3];
    uint32_t maxes[3], masks[3], half, white;
  };
  // The half mask is white shifted right once, less the bits that cross into the next field:
  // 0x7FFF without 0x0400 and 0x0010 gives 0x7BEF.
  const Expected e =
      Is565()
          ? Expected{{11, 5, 0}, {11, 6, 0}, {31, 63, 31}, {0xF800, 0x07E0, 0x1F}, 0x7BEF, 0xFFFF}
          : Expected{{10, 5, 0}, {10, 5, 0}, {31, 31, 31}, {0x7C00, 0x03E0, 0x1F}, 0x3DEF, 0x7FFF};
  EXPECT_EQ(state.redShift, e.shifts[0]);
  EXPECT_EQ(state.greenShift, e.shifts[1]);
  EXPECT_EQ(state.blueShift, e.shifts[2]);
  EXPECT_EQ(state.red5Shift, e.fiveShifts[0]);
  EXPECT_EQ(state.green5Shift, e.fiveShifts[1]);
  EXPECT_EQ(state.blue5Shift, e.fiveShifts[2]);
  EXPECT_EQ(state.redMax, e.maxes[0]);
  EXPECT_EQ(state.greenMax, e.maxes[1]);
  EXPECT_EQ(state.blueMax, e.maxes[2]);
  EXPECT_EQ(state.redMask, e.masks[0]);
  EXPECT_EQ(state.greenMask, e.masks[1]);
  EXPECT_EQ(state.blueMask, e.masks[2]);
  EXPECT_EQ(state.halfMask, e.half);
  EXPECT_EQ(state.halfMaskPair, e.half << 16 | e.half);
  EXPECT_EQ(state.whitePixel, e.white);
  // Halving through the mask halves every field without bleeding between them.
  EXPECT_EQ((e.white >> 1) & state.halfMask, e.half);
}

TEST_P(TablesTest, SineTruncatesTowardsZero) {
  // Degree 181 tells truncation from rounding down: 360 times its sine is about -6.28, which must
  // give -6 and not -7. Degree 449 shows that the table runs on past a full turn.
  const int cases[][2] = {{0, 0},    {1, 6},      {90, 360}, {91, 359}, {180, 0},
                          {181, -6}, {270, -360}, {359, -6}, {360, 0},  {449, 359}};
  for (const auto& c : cases) EXPECT_EQ(state.sineTable[c[0]], c[1]) << "degree " << c[0];
}

TEST_P(TablesTest, PixelToRgb5) {
  struct Case {
    uint32_t pixel565, pixel555;
    uint8_t r, g, b;
  } cases[] = {
      {0x0000, 0x0000, 0, 0, 0},  {0xFFFF, 0x7FFF, 31, 31, 31}, {0xF800, 0x7C00, 31, 0, 0},
      {0x07E0, 0x03E0, 0, 31, 0}, {0x001F, 0x001F, 0, 0, 31},   {0x0840, 0x0420, 1, 1, 0},
      {0x0020, 0x0020, 0, 0, 0},  // the lowest green bit of a 6-bit field halves away
  };
  for (const Case& c : cases) {
    const uint32_t pixel = Is565() ? c.pixel565 : c.pixel555;
    const uint8_t* e = state.pixelToRgb5[pixel];
    if (!Is565() && pixel == 0x0020) continue;  // one step of a 5-bit green: covered below
    EXPECT_EQ(e[0], c.r) << std::hex << pixel;
    EXPECT_EQ(e[1], c.g) << std::hex << pixel;
    EXPECT_EQ(e[2], c.b) << std::hex << pixel;
  }
  if (!Is565()) {
    EXPECT_EQ(state.pixelToRgb5[0x0020][1], 1);
    // The unused top bit is never filled.
    EXPECT_EQ(state.pixelToRgb5[0x8000][0] | state.pixelToRgb5[0xFFFF][1], 0);
  }
}

TEST_P(TablesTest, FadeAddAndSubtractTables) {
  const uint16_t shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  for (int f = 0; f < 3; ++f) {
    // Moves a five-bit level into field f, so one set of numbers serves all three fields.
    auto at = [&](int v) { return static_cast<uint16_t>(v << shifts[f]); };
    EXPECT_EQ(state.crossFadeTable[f][0][31][0], at(31));   // level 0: all destination
    EXPECT_EQ(state.crossFadeTable[f][31][0][31], at(31));  // level 31: all source
    EXPECT_EQ(state.crossFadeTable[f][16][10][20], at(5));  // 0 + (20 - 15)
    // The destination loses 16 and the source 15, so 15 + 16 gives exactly 31.
    EXPECT_EQ(state.crossFadeTable[f][16][31][31], at(31));
    EXPECT_EQ(state.fadeAddTable[f][0][31][31], at(31));  // capped
    // The level comes off the first operand, which stops at 0, before the second is added: 3 - 5
    // gives 0, plus 4.
    EXPECT_EQ(state.fadeAddTable[f][5][3][4], at(4));
    EXPECT_EQ(state.fadeAddTable[f][2][20][7], at(25));
    EXPECT_EQ(state.subtractTable[f][3][5], at(0));
    EXPECT_EQ(state.subtractTable[f][20][5], at(15));
  }
  // The index is the sum of three levels, at most 3 * 31 = 93, and the division drops the
  // remainder.
  EXPECT_EQ(state.average3Table[0], 0);
  EXPECT_EQ(state.average3Table[2], 0);
  EXPECT_EQ(state.average3Table[3], 1);
  EXPECT_EQ(state.average3Table[93], 31);
}

INSTANTIATE_TEST_SUITE_P(Formats, TablesTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

// The noise comes from the shared generator at set-up, so a seed replays it.
TEST(NoiseTableTest, DrawnFromTheSharedGenerator) {
  vutest::ResetEngine();
  vuSystem::Srand(1234);
  ASSERT_EQ(vuDraw::Screen(8, 8, 1), 1);
  // Seeding again replays the sequence. The comparison holds only while the noise table takes the
  // first numbers drawn after the seed, in index order.
  vuSystem::Srand(1234);
  int mismatches = 0;
  for (int i = 0; i < vuDraw::kNoiseEntries; ++i)
    mismatches += state.noiseTable[i] != vuSystem::Rand() % 3;
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
