// Presentation: one frame handed to the platform per present, a lost surface drops the frame
// and starts the recovery, and the backdrop viewer draws, drifts, scrolls and clamps.
#include "draw/gdi.h"
#include "draw_fixture.h"

namespace {

using drawtest::BackPixel;
using drawtest::ExeFile;
using vuDraw::state;

class PresentTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(128, 96);
  }
};

TEST_F(PresentTest, EachPresentShowsOneFrameUnlessASurfaceIsLost) {
  const int before = vuHeadless::PresentedFrames();
  vuDraw::Present();
  vuDraw::SetVSync(1);
  vuDraw::Present();
  EXPECT_EQ(vuHeadless::PresentedFrames(), before + 2);
  state.primarySurface->lost = true;
  vuDraw::Present();
  EXPECT_EQ(vuHeadless::PresentedFrames(), before + 2) << "the frame is dropped";
  EXPECT_FALSE(state.primarySurface->lost);
  vuDraw::Present();
  EXPECT_EQ(vuHeadless::PresentedFrames(), before + 3);
}

TEST_F(PresentTest, ToggleNeedsAnExtent) {
  vuDraw::ToggleBackdrop();
  EXPECT_EQ(state.backdropActive, 0);
  state.backdropExtent = 10;
  vuDraw::ToggleBackdrop();
  EXPECT_EQ(state.backdropActive, 1);
  vuDraw::ToggleBackdrop();
  EXPECT_EQ(state.backdropActive, 0);
}

TEST_F(PresentTest, BackdropViewer) {
  // A picture 16 wide and 200 tall whose rows are numbered (its last column black, so the
  // tiles show through there); a tile of one colour.
  std::vector<uint32_t> rows;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 16; ++x) rows.push_back(x == 15 ? 0 : (y + 1) % 32 << 3);  // blue: row + 1
  ExeFile picture("p.bmp", drawtest::Bmp24(16, 200, rows));
  ExeFile tile("t.bmp", drawtest::Bmp24(64, 48, std::vector<uint32_t>(64 * 48, 0x00FF00)));
  vuDraw::SetDefaultColorKey(0x0000FF);
  vuDraw::SetBackdrop(picture.name(), tile.name(), 200);
  EXPECT_EQ(state.defaultColorKey, 0);
  const int image = state.backdropImage, tileHandle = state.backdropTile;
  ASSERT_NE(image, 0);
  ASSERT_NE(tileHandle, 0);
  state.backdropScroll = 5;
  vuDraw::SetBackdrop(picture.name(), tile.name(), 200);  // replaced in place
  EXPECT_EQ(state.backdropImage, image);
  EXPECT_EQ(state.backdropTile, tileHandle);
  EXPECT_EQ(state.backdropScroll, 0);

  vuDraw::SetClip(0, 0, 16, 50);
  vuDraw::ToggleBackdrop();
  vuSystem::state.frameSeconds = 0.5f;
  vuSystem::state.scrollKey = vuPlatform::kVkDown;
  vuDraw::Present();
  const uint16_t green = vuDraw::ColorRefToPixel(state.pixelFormat, 0x00FF00);
  auto rowShown = [](int y) { return BackPixel(0, y) & 0x1F; };  // the 5-bit blue: row + 1
  EXPECT_EQ(rowShown(0), 1) << "the picture from its scroll position 0";
  EXPECT_EQ(BackPixel(15, 0), green) << "tiles behind it";
  EXPECT_EQ(state.backdropScroll, 50.0f);
  EXPECT_FLOAT_EQ(state.tileOffsetX, -5.0f);
  vuDraw::Present();
  EXPECT_EQ(rowShown(0), 51 & 0x1F);
  EXPECT_EQ(state.backdropScroll, 100.0f);
  vuSystem::state.scrollKey = vuPlatform::kVkRight;
  vuDraw::Present();
  EXPECT_EQ(state.backdropScroll, 150.0f) << "clamped to extent - clip height";
  vuSystem::state.scrollKey = vuPlatform::kVkLeft;
  vuDraw::Present();
  EXPECT_EQ(state.backdropScroll, 0.0f) << "clamped at 0";

  state.tileOffsetX = -63.5f;
  state.tileOffsetY = -47.0f;
  vuSystem::state.frameSeconds = 0.1f;
  vuDraw::Present();
  EXPECT_FLOAT_EQ(state.tileOffsetX, -0.5f);
  EXPECT_FLOAT_EQ(state.tileOffsetY, -48.0f + 48.0f);
}

}  // namespace
