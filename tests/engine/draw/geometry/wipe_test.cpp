// Clip-rectangle wipes: every kind opening and closing against a frame-by-frame model of its
// edges, the documented examples, kind 0's random choice, the closed rectangle and blanking.
#include "engine/draw/draw_fixture.h"

namespace {

using vuDraw::state;
using vuPlatform::Rect;

// Compares the edges exactly, so two empty rectangles at different places count as different. The
// collapsed starts and ends below depend on that.
bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class WipeTest : public vutest::EngineTest {
 protected:
  // With a frame time of zero the step, int(seconds * speed) + 1, is one pixel at any speed. A
  // test that wants larger steps sets frameSeconds after this has run.
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    vuSystem::state.frameSeconds = 0;
  }
  // Runs UpdateWipe until it ends (at most `limit` frames); the number of frames it ran.
  int RunToEnd(int limit = 2000) {
    // A positive wipeState means a wipe is running: 1 opening, 2 closing. It ends at 0 when fully
    // open or at -1 when closed, and both stop the loop. The limit ends it for a kind that never
    // finishes.
    int frames = 0;
    while (state.wipeState > 0 && frames < limit) {
      EXPECT_EQ(vuDraw::UpdateWipe(), 1);
      ++frames;
    }
    return frames;
  }
};

// The edges of a wipe frame by frame, as the table gives them, for a step of d pixels.
struct Model {
  Rect c, s;
  // half is half the band width that kinds 8 and 9 stop at. The test passes a band of 40, so half
  // is 20.
  int kind, half, d;
  // The division truncates: for edges 30 and 331 the midline is 30 + 301 / 2 = 180, one pixel
  // nearer the left edge.
  int midX() const { return s.left + (s.right - s.left) / 2; }
  int midY() const { return s.top + (s.bottom - s.top) / 2; }
  static void OpenPair(int& lo, int& hi, int slo, int shi, int d) {
    if (lo == slo && hi == shi) return;
    lo -= d, hi += d;
    // Both edges snap as soon as either arrives. From 180 in steps of 1, the left edge reaches 30
    // after 150 frames while the right is at 330; the right then jumps to 331 in that same frame.
    if (lo <= slo || hi >= shi) lo = slo, hi = shi;
  }
  bool Open() {
    switch (kind) {
      case 1:
        c.top = std::max(c.top - d, s.top);
        break;
      case 2:
        c.bottom = std::min(c.bottom + d, s.bottom);
        break;
      case 3:
        c.left = std::max(c.left - d, s.left);
        break;
      case 4:
        c.right = std::min(c.right + d, s.right);
        break;
      case 5:
        OpenPair(c.top, c.bottom, s.top, s.bottom, d);
        break;
      case 6:
        OpenPair(c.left, c.right, s.left, s.right, d);
        break;
      case 7:
        OpenPair(c.left, c.right, s.left, s.right, d);
        OpenPair(c.top, c.bottom, s.top, s.bottom, d);
        break;
      case 8:
        // Height comes first, and width starts only on the frame after the height is complete. The
        // frame that finishes the height does not widen as well.
        if (c.top != s.top || c.bottom != s.bottom)
          OpenPair(c.top, c.bottom, s.top, s.bottom, d);
        else
          OpenPair(c.left, c.right, s.left, s.right, d);
        break;
      case 9:
        if (c.left != s.left || c.right != s.right)
          OpenPair(c.left, c.right, s.left, s.right, d);
        else
          OpenPair(c.top, c.bottom, s.top, s.bottom, d);
        break;
    }
    return Same(c, s);
  }
  // Kinds 1 to 6 do not clamp the moving edge, so the last frame may carry it past the opposite
  // one. Kind 1 from top 20 in steps of 36 ends at 272, beyond the bottom at 250, and the engine
  // must give exactly that.
  bool Close() {
    switch (kind) {
      case 1:
        c.top += d;
        return c.top >= s.bottom;
      case 2:
        c.bottom -= d;
        return c.bottom <= s.top;
      case 3:
        c.left += d;
        return c.left >= s.right;
      case 4:
        c.right -= d;
        return c.right <= s.left;
      case 5:
        c.top += d, c.bottom -= d;
        return c.top >= c.bottom;
      case 6:
        c.left += d, c.right -= d;
        return c.left >= c.right;
      case 7:
        c.left += d, c.right -= d, c.top += d, c.bottom -= d;
        // Each axis collapses onto its own midline and is collapsed again every frame while the
        // other still moves. With steps of 36, the height 20 to 250 crosses on the fourth frame
        // and is held at 135; the width 30 to 331 follows on the fifth.
        if (c.left >= c.right) c.left = c.right = midX();
        if (c.top >= c.bottom) c.top = c.bottom = midY();
        return c.left == c.right && c.top == c.bottom;
      case 8:
        // First the sides close in to the band, then the height shuts. With a midline of 180, half
        // 20 and steps of 36, the left edge goes 66, 102, 138 and would reach 174, so the sides
        // snap to 160 and 200. Only the next frame moves top and bottom.
        if (c.left != midX() - half && c.right != midX() + half) {
          c.left += d, c.right -= d;
          if (c.left >= midX() - half || c.right <= midX() + half)
            c.left = midX() - half, c.right = midX() + half;
        } else {
          c.top += d, c.bottom -= d;
        }
        return c.top >= c.bottom;
      case 9:
        if (c.top != midY() - half && c.bottom != midY() + half) {
          c.top += d, c.bottom -= d;
          if (c.top >= midY() - half || c.bottom <= midY() + half)
            c.top = midY() - half, c.bottom = midY() + half;
        } else {
          c.left += d, c.right -= d;
        }
        return c.left >= c.right;
    }
    // An unknown kind never reports an end.
    return false;
  }
};

TEST_F(WipeTest, EveryKindOpensAndClosesFrameByFrame) {
  const Rect saved{30, 20, 331, 250};  // odd width, so the midlines truncate
  for (int closing : {0, 1})
    for (int kind = 1; kind <= 9; ++kind)
      for (float speed : {0.0f, 700.0f}) {
        // Each combination needs a fresh screen, since the previous one may have left a closed
        // clip. SetUp also zeroes frameSeconds, so the assignment has to follow it.
        SetUp();
        vuSystem::state.frameSeconds = 0.05f;
        vuDraw::SetClip(saved.left, saved.top, saved.right, saved.bottom);
        ASSERT_EQ(vuDraw::StartWipe(closing, kind, speed, 40), 1);
        // Speed 0 gives a step of 1 and speed 700 gives 35 + 1 = 36, which overshoots the edges
        // and so exercises the snapping.
        const int d = static_cast<int>(0.05f * speed) + 1;
        // The model takes its first rectangle from the engine, so it cannot notice a wrong start.
        // The checks just below cover that separately.
        Model m{state.clipRect, saved, kind, 20, d};
        if (!closing) {
          // The collapsed start, by kind.
          const Rect starts[] = {{30, 250, 331, 250},  {30, 20, 331, 20},    {331, 20, 331, 250},
                                 {30, 20, 30, 250},    {30, 135, 331, 135},  {180, 20, 180, 250},
                                 {180, 135, 180, 135}, {160, 135, 200, 135}, {180, 115, 180, 155}};
          EXPECT_TRUE(Same(state.clipRect, starts[kind - 1]))
              << "kind " << kind << " starts at " << Show(state.clipRect);
        } else {
          EXPECT_TRUE(Same(state.clipRect, saved));
        }
        bool done = false;
        // The slowest run is one pixel a frame across the width of 301, well under the bound. The
        // bound only stops a wipe that never ends.
        for (int frame = 0; frame < 2000 && !done; ++frame) {
          done = closing ? m.Close() : m.Open();
          // The frame that finishes the wipe still returns 1; only the call after it returns 0.
          ASSERT_EQ(vuDraw::UpdateWipe(), 1);
          ASSERT_TRUE(Same(state.clipRect, m.c))
              << (closing ? "closing" : "opening") << " kind " << kind << " speed " << speed
              << " frame " << frame << ": " << Show(state.clipRect) << " want " << Show(m.c);
          ASSERT_EQ(state.wipeState, done ? (closing ? -1 : 0) : (closing ? 2 : 1));
        }
        EXPECT_TRUE(done);
        if (!closing) {
          EXPECT_TRUE(Same(state.clipRect, saved)) << "an opened wipe ends at the saved clip";
        }
        EXPECT_EQ(vuDraw::UpdateWipe(), 0);
      }
}

TEST_F(WipeTest, ClosingKind7AtSpeedZeroMeetsInTheMiddle) {
  ASSERT_EQ(vuDraw::StartWipe(1, 7, 0, 0), 1);
  vuDraw::UpdateWipe();
  EXPECT_TRUE(Same(state.clipRect, {1, 1, 639, 479})) << "one pixel a frame";
  // Height meets after 240 frames and must wait at 240 while the width needs 320. The added 1 is
  // the update made above.
  EXPECT_EQ(RunToEnd() + 1, 320);
  EXPECT_TRUE(Same(state.clipRect, {320, 240, 320, 240})) << Show(state.clipRect);
  EXPECT_EQ(state.wipeState, -1);
}

TEST_F(WipeTest, StartingDuringAWipeAndUpdatingWhenIdleChangeNothing) {
  EXPECT_EQ(vuDraw::UpdateWipe(), 0);
  EXPECT_TRUE(Same(state.clipRect, {0, 0, 640, 480}));
  ASSERT_EQ(vuDraw::StartWipe(0, 4, 100, 0), 1);
  vuDraw::UpdateWipe();
  const Rect during = state.clipRect;
  // A refused start returns 0 and must store nothing, so every argument here differs from those of
  // the running wipe.
  EXPECT_EQ(vuDraw::StartWipe(1, 2, 5, 9), 0);
  EXPECT_TRUE(Same(state.clipRect, during));
  EXPECT_EQ(state.wipeKind, 4);
  EXPECT_EQ(state.wipeClosing, 0);
  EXPECT_EQ(state.wipeState, 1);
}

TEST_F(WipeTest, AClosedRectangleStaysClosedUntilTheNextStart) {
  vuDraw::SetClip(10, 10, 100, 90);
  vuDraw::StartWipe(1, 6, 0, 0);
  RunToEnd();
  ASSERT_EQ(state.wipeState, -1);
  // The sides have met at 55 by now. If the next start saved this rectangle instead of the one
  // before the wipe, it would have nothing to open to.
  const Rect closed = state.clipRect;
  vuDraw::CancelWipe();  // the frame loop's cancel leaves a closed rectangle alone
  EXPECT_TRUE(Same(state.clipRect, closed));
  ASSERT_EQ(vuDraw::StartWipe(0, 1, 0, 0), 1);
  EXPECT_TRUE(Same(state.savedClip, {10, 10, 100, 90})) << "restored, then saved anew";
  EXPECT_TRUE(Same(state.clipRect, {10, 90, 100, 90}));
}

TEST_F(WipeTest, AWipeAfterBlankingStartsFromTheBlankedRectangle) {
  vuDraw::SetClip(40, 30, 600, 400);
  vuDraw::BlankClip();
  // Blanking collapses the clip onto its top-left corner and leaves the same state, -1, as a
  // finished closing wipe.
  EXPECT_TRUE(Same(state.clipRect, {40, 30, 40, 30}));
  EXPECT_EQ(state.wipeState, -1);
  vuDraw::BlankClip();  // twice: the rectangle to come back to is still the first one
  ASSERT_EQ(vuDraw::StartWipe(0, 7, 0, 0), 1);
  EXPECT_TRUE(Same(state.savedClip, {40, 30, 600, 400}));
  EXPECT_TRUE(Same(state.clipRect, {320, 215, 320, 215}));
  // Blanking during a wipe keeps the rectangle the wipe was opening towards.
  vuDraw::UpdateWipe();
  vuDraw::BlankClip();
  EXPECT_TRUE(Same(state.savedClip, {40, 30, 600, 400}));
  ASSERT_EQ(vuDraw::StartWipe(1, 3, 0, 0), 1);
  // A closing wipe begins with the whole saved rectangle, although the clip was blank a moment
  // before.
  EXPECT_TRUE(Same(state.clipRect, {40, 30, 600, 400}));
}

TEST_F(WipeTest, KindZeroPicksAKindWithRand) {
  vuSystem::Srand(123);
  // Draws the number in advance, then seeds again so that StartWipe meets the same one. This holds
  // only while StartWipe uses the first Rand value for the kind.
  const int expected = vuSystem::Rand() % 9 + 1;
  vuSystem::Srand(123);
  ASSERT_EQ(vuDraw::StartWipe(1, 0, 0, 0), 1);
  EXPECT_EQ(state.wipeKind, expected);
  int seen[10] = {};
  for (int i = 0; i < 200; ++i) {
    // A start during a running wipe is refused, so without the cancel the first kind would be
    // counted 200 times.
    vuDraw::CancelWipe();
    vuDraw::StartWipe(1, 0, 0, 0);
    ++seen[state.wipeKind];
  }
  for (int kind = 1; kind <= 9; ++kind) EXPECT_GT(seen[kind], 0) << kind;
}

TEST_F(WipeTest, WideBandsAndOddKindsStayWithinReason) {
  // A band wider than the rectangle is taken as the rectangle's width: closing never widens it.
  vuDraw::SetClip(100, 100, 200, 180);
  // Taken as given, a band of 500 around the midline 150 would put the sides at -100 and 400,
  // outside the clip of 100 to 200.
  vuDraw::StartWipe(1, 8, 0, 500);
  vuDraw::UpdateWipe();
  EXPECT_GE(state.clipRect.left, 100);
  EXPECT_LE(state.clipRect.right, 200);
  RunToEnd();
  EXPECT_EQ(state.wipeState, -1);
  // An unknown kind moves nothing and runs until cancelled.
  vuDraw::StartWipe(0, 12, 50, 0);
  const Rect start = state.clipRect;
  // The count equals the limit, which shows the wipe was still running when the loop gave up.
  EXPECT_EQ(RunToEnd(50), 50);
  EXPECT_TRUE(Same(state.clipRect, start));
  vuDraw::CancelWipe();
  EXPECT_EQ(state.wipeState, 0);
  // Huge speeds and edges saturate instead of overflowing.
  vuDraw::SetClip(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  vuSystem::state.frameSeconds = 1;
  // Neither the width of this clip nor the step of 3e38 fits in an int. The wipe must still close
  // within the default frame limit.
  vuDraw::StartWipe(1, 7, 3e38f, 0);
  RunToEnd();
  EXPECT_EQ(state.wipeState, -1);
}

}  // namespace
