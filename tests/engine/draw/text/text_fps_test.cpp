// The frame-rate overlay: rates measured over 2000 ms windows, the highest and lowest kept,
// the frame counter's limit, a timer reset closing the window at once, and the drawn line.
#include <cmath>

#include "draw/gdi.h"
#include "engine/draw/draw_fixture.h"

namespace {

using vuDraw::state;

class TextFpsTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    vuHeadless::SetClock(0);
  }
  // Frames 0 .. count - 1 at the given rate, ShowFps in each.
  static void Run(int first, int count, double fps) {
    for (int frame = first; frame < first + count; ++frame) {
      vuHeadless::SetClock(static_cast<uint32_t>(std::lround(frame * 1000.0 / fps)));
      vuDraw::ShowFps();
    }
  }
};

TEST_F(TextFpsTest, SixtyFramesASecondShowSixtyFromTheSecondWindowOn) {
  Run(0, 1, 60);
  EXPECT_EQ(state.fpsRate, 0.0f);  // the first window reports 0
  EXPECT_EQ(state.fpsLowest, 999.9f);
  Run(1, 119, 60);
  EXPECT_EQ(state.fpsRate, 0.0f);
  Run(120, 1, 60);  // t = 2000 ms closes the window of 120 frames
  EXPECT_EQ(state.fpsRate, 60.0f);
  Run(121, 120, 60);
  EXPECT_EQ(state.fpsRate, 60.0f);
  Run(241, 60, 30);  // slower frames lower the next window and the lowest rate
  Run(301, 60, 30);
  EXPECT_EQ(state.fpsHighest, 60.0f);
  EXPECT_LT(state.fpsLowest, 60.0f);
  EXPECT_GT(state.fpsLowest, 0.0f);
}

TEST_F(TextFpsTest, TheFrameCounterStopsAt999) {
  Run(0, 1, 60);
  for (int i = 0; i < 1500; ++i) vuDraw::ShowFps();  // the clock stands still
  EXPECT_EQ(state.fpsFrames, 999);
  vuHeadless::SetClock(2000);
  vuDraw::ShowFps();
  EXPECT_FLOAT_EQ(state.fpsRate, 499.5f);
}

TEST_F(TextFpsTest, ResettingTheTimerClosesTheWindowOnTheNextCall) {
  Run(0, 30, 60);  // 30 frames into the first window, which ends at 2000 ms
  vuHeadless::SetClock(600);
  vuDraw::ResetFpsTimer();
  EXPECT_EQ(state.fpsNextTime, 600u);
  vuDraw::ShowFps();
  EXPECT_EQ(state.fpsRate, 15.0f);
  EXPECT_EQ(state.fpsNextTime, 2600u);
}

TEST_F(TextFpsTest, TheLineIsWhiteOnNavyAtTheTopLeft) {
  vuDraw::ShowFps();
  const uint16_t white = vuDraw::ColorRefToPixel(state.pixelFormat, 0xFFFFFF);
  const uint16_t navy = vuDraw::ColorRefToPixel(state.pixelFormat, 0x800000);
  int ink = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint16_t p = drawtest::BackPixel(x, y);
      ASSERT_TRUE(p == white || p == navy) << x << "," << y;
      ink += p == white;
    }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(drawtest::BackPixel(0, 12), 0);
  EXPECT_EQ(state.textDC.held, 0);
}

}  // namespace
