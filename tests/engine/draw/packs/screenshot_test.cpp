// Screenshots: the 58-byte header, bottom-up rows padded to four bytes, each 5-bit field
// written times 8, in both pixel formats; sizes beyond the screen and unwritable files fail.
#include <unistd.h>

#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::PixelFormat;
using vuDraw::state;

// Builds a little-endian number from its top byte down. The cast matters where char is signed: of
// the bytes 80 07, the 0x80 would otherwise widen to 0xFFFFFF80 and swamp the upper bits, instead
// of giving 0x0780 = 1920.
uint32_t Le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

class ScreenshotTest : public vutest::EngineTest,
                       public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480, GetParam());
    // The process id keeps test processes running side by side off each other's file.
    // SaveScreenshot gets the bare name; path_ is where that name has to land, under directory 0.
    name_ = "vd" + std::to_string(getpid()) + "shot.bmp";
    path_ = std::string(vuSystem::GetDirectory(0)) + name_;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string name_, path_;
};

TEST_P(ScreenshotTest, HeaderAndSizes) {
  struct Case {
    int width, height;
    // Three bytes a pixel, rounded up to a multiple of four: width 10 needs 30 bytes and takes 32,
    // width 4 needs exactly 12.
    uint32_t rowSize;
  } cases[] = {{640, 480, 1920}, {10, 3, 32}, {1, 1, 4}, {4, 2, 12}};
  for (const Case& c : cases) {
    ASSERT_EQ(vuDraw::SaveScreenshot(name_.c_str(), c.width, c.height), 1);
    const std::string f = vutest::ReadFile(path_);
    const uint32_t image = c.rowSize * c.height;
    // An ASSERT, because Le below indexes the string without a bounds check and a short file must
    // end the test here.
    ASSERT_EQ(f.size(), 58 + image) << c.width;
    EXPECT_EQ(f.substr(0, 2), "BM");
    // Offset, byte count, expected value. The 40-byte header at 14 ends at 54, so the four zero
    // bytes there fill the gap before the pixels at 58.
    const uint32_t fields[][3] = {
        {2, 4, 58 + image},
        {6, 4, 0},
        {10, 4, 58},
        {14, 4, 40},
        {18, 4, static_cast<uint32_t>(c.width)},
        {22, 4, static_cast<uint32_t>(c.height)},
        {26, 2, 1},
        {28, 2, 24},
        {30, 4, 0},
        {34, 4, image},
        {38, 4, 2834},
        {42, 4, 2834},
        {46, 4, 0},
        {50, 4, 0},
        {54, 4, 0},
    };
    for (const auto& field : fields)
      EXPECT_EQ(Le(f, field[0], static_cast<int>(field[1])), field[2]) << "offset " << field[0];
  }
}

TEST_P(ScreenshotTest, RowsBottomUpInBlueGreenRed) {
  const uint16_t white = static_cast<uint16_t>(state.whitePixel);
  const uint16_t red = static_cast<uint16_t>(state.redMask);
  const uint16_t someGreen = static_cast<uint16_t>(3 << state.green5Shift);
  drawtest::Back().Row(0)[0] = red;
  drawtest::Back().Row(0)[9] = white;
  drawtest::Back().Row(2)[0] = someGreen;
  ASSERT_EQ(vuDraw::SaveScreenshot(name_.c_str(), 10, 3), 1);
  const std::string f = vutest::ReadFile(path_);
  auto pixel = [&](int x, int storedRow) { return f.substr(58 + storedRow * 32 + x * 3, 3); };
  // The explicit length keeps the zero bytes, which would otherwise end the string at once. Green
  // 3 times 8 is 0x18.
  EXPECT_EQ(pixel(0, 0), std::string("\0\x18\0", 3)) << "back-buffer row 2 first";
  EXPECT_EQ(pixel(0, 2), std::string("\0\0\xF8", 3));
  EXPECT_EQ(pixel(9, 2), std::string("\xF8\xF8\xF8", 3));
  EXPECT_EQ(f.substr(58 + 2 * 32 + 30, 2), std::string("\0\0", 2)) << "padding";
}

TEST_P(ScreenshotTest, Refusals) {
  EXPECT_EQ(vuDraw::SaveScreenshot(name_.c_str(), 641, 480), 0);
  EXPECT_EQ(vuDraw::SaveScreenshot(name_.c_str(), 640, 481), 0);
  EXPECT_EQ(vuDraw::SaveScreenshot(name_.c_str(), 0, 10), 0);
  EXPECT_NE(access(path_.c_str(), F_OK), 0) << "nothing written";
  EXPECT_EQ(vuDraw::SaveScreenshot("no-such-folder/x.bmp", 4, 4), 0)
      << "a file that cannot be made";
  // Set last, so that the refusals above come from the sizes and the path, not from the lock.
  drawtest::Back().lost = true;
  EXPECT_EQ(vuDraw::SaveScreenshot(name_.c_str(), 4, 4), 0) << "the back buffer cannot be locked";
}

// The runner's form: the whole screen to the path as given.
TEST_P(ScreenshotTest, WholeScreenToAGivenPath) {
  vutest::TempDir dir;
  ASSERT_EQ(vuDraw::SaveScreenshot(dir.File("frame.bmp").c_str()), 1);
  EXPECT_EQ(vutest::ReadFile(dir.File("frame.bmp")).size(), 58u + 1920 * 480);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScreenshotTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
