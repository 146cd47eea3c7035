// Screen transitions: where the captured previous frame lies over the new one at each step,
// and how the steps count to the end.
#include "draw_fixture.h"

namespace {

using drawtest::BackPixel;
using vuDraw::state;

// On a 64 x 48 screen the numbered pixels run from 1 to 3072, so this value, 23130, cannot be
// mistaken for a captured pixel there.
constexpr uint16_t kNew = 0x5A5A;  // fills the back buffer before every present

// The tests tell old from new by pixel value: a captured pixel carries its source position, so a
// probe shows not just that the old frame is visible but how far it has moved.
class TransitionTest : public vutest::EngineTest {
 protected:
  // Sets the transition state by hand, so a test can pick any kind, step or length. The grab into
  // object 1 has to come before the first PresentNewFrame, which overwrites the numbered back
  // buffer. With direction -1 the step counts down from length to 0.
  void Start(int width, int height, int kind, int length) {
    drawtest::StartScreen(width, height);
    width_ = width;
    // The previous frame: each pixel tells its place (y * width + x + 1).
    drawtest::NumberSurface(drawtest::Back());
    vuDraw::GrabScreen(1, 0, 0, width, height);
    state.transitionKind = kind;
    state.transitionLength = length;
    state.transitionStep = length;
    state.transitionDirection = -1;
  }
  // The fill comes first because Present lays the old frame over what the back buffer holds;
  // probes read the result from that same buffer.
  void PresentNewFrame() {
    drawtest::FillSurface(drawtest::Back(), kNew);
    vuDraw::Present();
  }
  // Needs width_ to match the current screen. The cast wraps as the numbered pixels do at 640 x
  // 480: Old(639, 479) is 307200, stored as 45056.
  uint16_t Old(int x, int y) const { return static_cast<uint16_t>(y * width_ + x + 1); }
  int width_ = 0;
};

TEST_F(TransitionTest, Kind12UncoversFourPixelsAFrameFromTheLeft) {
  Start(640, 480, 12, 160);
  for (int frame = 1; frame <= 160; ++frame) {
    ASSERT_NE(state.transitionStep, 0) << "still running before frame " << frame;
    PresentNewFrame();
    // 640 pixels over 160 steps give 4 a frame. The first present already uncovers 4, and frame
    // 160 puts the edge at 640, past the last column.
    const int edge = 4 * frame;
    if (frame == 1 || frame == 2 || frame == 80 || frame == 159) {
      EXPECT_EQ(BackPixel(edge - 1, 100), kNew) << frame;
      EXPECT_EQ(BackPixel(edge, 100), Old(edge, 100)) << frame;
      EXPECT_EQ(BackPixel(639, 479), Old(639, 479)) << frame;
    }
  }
  EXPECT_EQ(BackPixel(639, 479), kNew) << "the last frame is all new";
  EXPECT_EQ(state.transitionStep, 0);
  EXPECT_EQ(state.transitionDirection, 0);
}

// Each half has 240 rows to travel in 240 steps, hence one row a frame. After frame 3 the gap
// covers rows 237 to 242, and the probes sit on both sides of each of its borders.
TEST_F(TransitionTest, Kind9PartsTheHalvesOnePixelAFrame) {
  Start(640, 480, 9, 240);
  for (int frame = 1; frame <= 3; ++frame) {
    PresentNewFrame();
    EXPECT_EQ(BackPixel(5, 0), Old(5, frame)) << "upper half moved up by " << frame;
    EXPECT_EQ(BackPixel(5, 239 - frame), Old(5, 239)) << frame;
    EXPECT_EQ(BackPixel(5, 240 - frame), kNew) << frame;
    EXPECT_EQ(BackPixel(5, 239 + frame), kNew) << frame;
    EXPECT_EQ(BackPixel(5, 240 + frame), Old(5, 240)) << "lower half moved down by " << frame;
    EXPECT_EQ(BackPixel(5, 479), Old(5, 479 - frame)) << frame;
  }
}

TEST_F(TransitionTest, OtherKindsAtOneStep) {
  // A 64 x 48 screen, length 8: W / L = 8, H / L = 6.
  struct Probe {
    int x, y;
    int oldX, oldY;  // -1: the new frame shows
  };
  // At step 8, equal to the length, a slide has already moved one unit: 6 rows for kinds 5 and 6,
  // 8 columns for 7 and 8, and 4 columns for each half in kind 10. Kind 11 at step 2 keeps 2 * 8 =
  // 16 old columns; kind 12 at step 6 has uncovered (8 - 6 + 1) * 8 = 24.
  struct Case {
    int kind, step;
    std::vector<Probe> probes;
  } cases[] = {
      {2, 3, {{0, 0, 0, 0}, {9, 3, 9, 3}, {0, 4, -1, -1}, {0, 7, -1, -1}, {0, 8, 0, 8}}},
      {5, 8, {{0, 0, 0, 6}, {3, 41, 3, 47}, {0, 42, -1, -1}}},
      {6, 8, {{0, 5, -1, -1}, {0, 6, 0, 0}, {2, 47, 2, 41}}},
      {7, 8, {{0, 0, 8, 0}, {55, 1, 63, 1}, {56, 0, -1, -1}}},
      {8, 8, {{7, 0, -1, -1}, {8, 0, 0, 0}, {63, 2, 55, 2}}},
      {10, 8, {{0, 0, 4, 0}, {27, 0, 31, 0}, {28, 0, -1, -1}, {35, 0, -1, -1}, {36, 0, 32, 0}}},
      {11, 2, {{15, 9, 15, 9}, {16, 9, -1, -1}}},
      {12, 6, {{23, 0, -1, -1}, {24, 0, 24, 0}}},
      {1, 3, {{0, 0, -1, -1}, {5, 1, 5, 1}, {5, 2, 5, 2}, {5, 3, -1, -1}}},
  };
  for (const Case& c : cases) {
    Start(64, 48, c.kind, 8);
    // Replaces the step that Start set to the length, so a case can look at the middle of a
    // transition without presenting the frames before it.
    state.transitionStep = c.step;
    PresentNewFrame();
    for (const Probe& p : c.probes) {
      const uint16_t expected = p.oldX < 0 ? kNew : Old(p.oldX, p.oldY);
      EXPECT_EQ(BackPixel(p.x, p.y), expected) << "kind " << c.kind << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(state.transitionStep, c.step - 1);
  }
}

TEST_F(TransitionTest, JitteredLinesStayWithinTheirRange) {
  for (int kind : {3, 4}) {
    Start(64, 48, kind, 8);
    vuSystem::Srand(99);
    state.transitionStep = 8;  // step = length: each line moves by -1 or 0
    PresentNewFrame();
    for (int y = 1; y < 48; ++y) {
      const uint16_t atOne = BackPixel(1, y);
      if (kind == 3 && y % 8 == 0) {
        EXPECT_EQ(atOne, kNew) << "no line where y % step is 0";
        continue;
      }
      // Column 1 shows old column 1 for a shift of 0 and old column 2 for -1. Either is accepted,
      // so the test does not depend on which numbers the generator yields.
      EXPECT_TRUE(atOne == Old(1, y) || atOne == Old(2, y)) << "kind " << kind << " line " << y;
    }
  }
}

// Kind 1 leaves out the rows where y % step is 0, as its step 3 probes show; at step 1 that is
// every row.
TEST_F(TransitionTest, KindOneAtStepOneDrawsNoLine) {
  Start(64, 48, 1, 8);
  state.transitionStep = 1;
  PresentNewFrame();
  EXPECT_EQ(BackPixel(10, 10), kNew);
  EXPECT_EQ(BackPixel(63, 47), kNew);
  EXPECT_EQ(state.transitionStep, 0);
}

TEST_F(TransitionTest, KindsAboveTwelveDrawNothingButCountDown) {
  // The -1 covers a kind below the range as well.
  for (int kind : {13, 99, -1}) {
    Start(64, 48, kind, 3);
    for (int frame = 1; frame <= 3; ++frame) {
      ASSERT_NE(state.transitionStep, 0) << kind;
      PresentNewFrame();
      EXPECT_EQ(BackPixel(0, 0), kNew) << kind;
    }
    EXPECT_EQ(state.transitionStep, 0) << kind;
  }
}

// A length of 0 has no geometry: nothing is drawn, nothing divides by it.
TEST_F(TransitionTest, LengthZeroDrawsNothing) {
  for (int kind = 2; kind <= 12; ++kind) {
    Start(64, 48, kind, 0);
    // Start copied the length, 0, into the step, which would mean that no transition is running; 1
    // makes Present go through the kind once.
    state.transitionStep = 1;
    PresentNewFrame();
    EXPECT_EQ(BackPixel(3, 3), kNew) << kind;
    EXPECT_EQ(state.transitionStep, 0) << kind;
  }
}

TEST_F(TransitionTest, TheImageTransitionShowsFrameStepInEveryCell) {
  drawtest::StartScreen(640, 480);
  const int image = vuDraw::CreateObject(640, 48, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(image);
  // Ten frames of 64 x 48 lie side by side, each filled with its own number from 1 to 10, so a
  // screen pixel names the frame it came from.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 640; ++x) s->Row(y)[x] = static_cast<uint16_t>(x / 64 + 1);
  state.transitionImage = image;
  state.transitionKind = 0;
  vuDraw::StartTransitionOut();
  EXPECT_EQ(state.transitionStep, 1);
  EXPECT_EQ(state.transitionDirection, 1);
  // The outward direction counts up from 1 and returns to 0 after frame 10. The two probes lie in
  // the first and last of the 10 x 10 cells.
  for (int step = 1; step <= 10; ++step) {
    ASSERT_NE(state.transitionStep, 0);
    vuDraw::Present();
    EXPECT_EQ(BackPixel(0, 0), step);
    EXPECT_EQ(BackPixel(639, 479), step);
  }
  EXPECT_EQ(state.transitionStep, 0);
  vuDraw::StartTransitionIn();
  EXPECT_EQ(state.transitionStep, 10);
  EXPECT_EQ(state.transitionDirection, -1);
}

// The named kinds started as a game starts them: each name moves the captured frame the way it
// says, and kTransitionNone neither captures nor draws (the Screen sprite keeps what it held).
TEST_F(TransitionTest, NamedKindsDoWhatTheirNamesSay) {
  struct Case {
    int kind;
    int x, y;        // a probe after the first present of a 64 x 48 screen, length 8
    int oldX, oldY;  // the captured pixel it shows; -1: the new frame
  } cases[] = {
      {vuDraw::kTransitionSlideUp, 0, 0, 0, 6},
      {vuDraw::kTransitionSlideDown, 0, 6, 0, 0},
      {vuDraw::kTransitionSlideLeft, 0, 0, 8, 0},
      {vuDraw::kTransitionSlideRight, 8, 0, 0, 0},
      {vuDraw::kTransitionSplitVertical, 0, 47, 0, 44},
      {vuDraw::kTransitionSplitHorizontal, 63, 0, 59, 0},
      {vuDraw::kTransitionUncoverFromRight, 63, 0, 63, 0},
      {vuDraw::kTransitionUncoverFromLeft, 7, 0, -1, -1},
      {vuDraw::kTransitionLines, 5, 8, -1, -1},
      {vuDraw::kTransitionBands, 0, 9, 0, 9},
      {vuDraw::kTransitionNone, 10, 10, -1, -1},
  };
  for (const Case& c : cases) {
    drawtest::StartScreen(64, 48);
    width_ = 64;
    // This value is above 3072, the highest numbered pixel, so the first pixel of the sprite tells
    // whether a capture replaced it.
    drawtest::FillSurface(*vuDraw::ObjectSurface(1), 0x1234);  // what the sprite held before
    drawtest::NumberSurface(drawtest::Back());
    // Takes the capture itself, so the back buffer must be numbered before this call.
    vuDraw::StartTransition(c.kind, 8);
    PresentNewFrame();
    const uint16_t expected = c.oldX < 0 ? kNew : Old(c.oldX, c.oldY);
    EXPECT_EQ(BackPixel(c.x, c.y), expected) << "kind " << c.kind;
    EXPECT_EQ(state.transitionStep, 7) << "kind " << c.kind;
    const bool captured = vuDraw::ObjectSurface(1)->Row(0)[0] != 0x1234;
    EXPECT_EQ(captured, c.kind != vuDraw::kTransitionNone) << "kind " << c.kind;
  }
}

}  // namespace
