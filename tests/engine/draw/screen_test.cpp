// Screen set-up: the engine sprites, the reset table, the present rectangles, the display-bit
// fall-backs and each refusal with its message.
#include <cstring>

#include "draw_fixture.h"

namespace {

using drawtest::Utf8;
using vuDraw::state;

// Runs vuDraw::Screen and ReleaseGraphics on the headless platform and reads the results from
// vuDraw's shared state, the desktop depth and the recorded dialogs. What Screen depends on, such
// as the origin and the requested display bits, is set before the call. Tests that call Screen for
// several cases reset the engine before each, so one case's error flag and dialog do not reach the
// next.
class ScreenTest : public vutest::EngineTest {};

TEST_F(ScreenTest, MakesTheBuffersAndTheFourEngineSprites) {
  vuSystem::state.originX = 7;
  vuSystem::state.originY = 9;
  vuHeadless::SetDesktopBits(32);
  state.errorRaised = 1;
  // Entry 900 lies far beyond the four engine sprites, so finding it cleared shows that Screen
  // resets more than the entries it fills.
  vuDraw::DrawObject& stale = state.drawObjects[900];
  std::strcpy(stale.name, "OLD.BMP");
  stale.colorKey = 5;
  stale.fromPack = 1;

  ASSERT_EQ(vuDraw::Screen(40, 30, 1), 1);
  EXPECT_EQ(state.errorRaised, 0);
  EXPECT_EQ(state.backBuffer->width, 40);
  EXPECT_EQ(state.backBuffer->height, 30);
  EXPECT_EQ(state.clipRect.right, 40);
  EXPECT_EQ(state.clipRect.bottom, 30);
  EXPECT_EQ(state.presentSource.right, 40);
  EXPECT_EQ(state.presentDest.left, 7);
  EXPECT_EQ(state.presentDest.top, 9);
  EXPECT_EQ(state.presentDest.right, 47);
  EXPECT_EQ(state.presentDest.bottom, 39);
  EXPECT_EQ(state.stretchAvailable, 1);
  EXPECT_EQ(vuSystem::GetDesktopBits(), 16);  // the 16-bit mode is now set

  const char* names[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
  for (int h = 0; h < 4; ++h) {
    const vuDraw::DrawObject& o = state.drawObjects[h];
    ASSERT_TRUE(o.surface) << h;
    EXPECT_STREQ(o.name, names[h]);
    EXPECT_EQ(o.width, 40);
    EXPECT_EQ(o.height, 30);
    EXPECT_EQ(o.colorKey, 0);
    EXPECT_EQ(o.memoryKind, 2);
    EXPECT_TRUE(o.surface->hasColorKey);
    EXPECT_EQ(o.surface->colorKey, 0);
  }
  // memoryKind reads 2 for all four, yet handle 2's surface lies in system memory, so the field
  // alone does not tell where these surfaces are.
  EXPECT_TRUE(state.drawObjects[2].surface->systemMemory);
  EXPECT_FALSE(state.drawObjects[0].surface->systemMemory);
  EXPECT_EQ(stale.name[0], '\0');
  EXPECT_EQ(stale.colorKey, 0);
  EXPECT_EQ(stale.fromPack, 0);
}

TEST_F(ScreenTest, DisplayBitsFallBackInOrder) {
  // A fall-back of 0 ends the search: 32, 0, 16 fails with the depth still at 32 and 16 untried.
  // 24, 32, 0 moves on to 32, fails there and stops.
  struct Case {
    int bits, fallback1, fallback2;
    int result, finalBits;
  } cases[] = {
      {16, 0, 0, 1, 16},  {32, 16, 0, 1, 16}, {32, 24, 16, 1, 16},
      {32, 0, 16, 0, 32}, {24, 32, 0, 0, 32},
  };
  for (const Case& c : cases) {
    vutest::ResetEngine();
    vuDraw::RequestDisplayBits(c.bits, c.fallback1, c.fallback2);
    EXPECT_EQ(vuDraw::Screen(16, 16, 1), c.result) << c.bits << " " << c.fallback1;
    EXPECT_EQ(state.displayBits, c.finalBits) << c.bits << " " << c.fallback1;
    EXPECT_EQ(vuHeadless::DialogCount(), c.result ? 0 : 1);
  }
}

TEST_F(ScreenTest, RefusalsNameTheStepThatFailed) {
  // The first two sizes fail at the change of resolution; 8192 by 4096 gets past it and fails at
  // making the back buffer.
  struct Case {
    int width, height;
    const char8_t* message;
  } cases[] = {
      {0, 480, u8"vuDraw::Screen : 解像度が変更できません"},
      {640, -1, u8"vuDraw::Screen : 解像度が変更できません"},
      {8192, 4096, u8"vuDraw::Screen : 裏画面が生成できません"},
  };
  for (const Case& c : cases) {
    vutest::ResetEngine();
    EXPECT_EQ(vuDraw::Screen(c.width, c.height, 1), 0);
    EXPECT_EQ(vuHeadless::LastDialogTitle(), Utf8(u8"エラー発生"));
    EXPECT_EQ(vuHeadless::LastDialogText(), Utf8(c.message));
    EXPECT_EQ(state.errorRaised, 1);
  }
}

TEST_F(ScreenTest, ReleaseGraphicsEmptiesTheTable) {
  ASSERT_EQ(vuDraw::Screen(16, 16, 1), 1);
  const int blank = vuDraw::CreateObject(4, 4, 2);
  // The engine sprites hold handles 0 to 3, so the first free one is 4.
  ASSERT_EQ(blank, 4);
  vuDraw::ReleaseGraphics();
  EXPECT_EQ(state.directDraw, 0);
  EXPECT_FALSE(state.backBuffer);
  EXPECT_FALSE(state.primarySurface);
  for (int h : {0, 3, blank}) {
    EXPECT_FALSE(state.drawObjects[h].surface) << h;
    EXPECT_EQ(state.drawObjects[h].name[0], '\0') << h;
    EXPECT_EQ(state.drawObjects[h].width, 0) << h;
  }
  vuDraw::Present();  // nothing left to show, nothing breaks
  vuDraw::Draw(0, 0, 4, 0, 0, 4, 4);
}

}  // namespace
