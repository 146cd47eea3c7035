// The built-in pictures: format and size of every sheet, art in every rectangle the game draws
// from, black wherever the game draws nothing, and the engine's loader taking them.
#include <algorithm>
#include <vector>

#include "draw/draw.h"
#include "draw/objects.h"
#include "resource_fixture.h"

namespace {

using layout::Box;
using restest::BuiltinPicture;
using restest::Picture;

struct Sheet {
  const char* name;
  layout::Size size;
  std::vector<Box> boxes;  // every rectangle the game draws from this sheet
  bool onlyBoxes;          // everything outside the boxes must be black
};

std::vector<Sheet> Sheets() {
  std::vector<Box> chara, material;
  for (int f = 0; f < layout::kPlayerFrames; ++f) chara.push_back(layout::PlayerFrame(f));
  for (int k = 0; k < layout::kEnemyKinds; ++k)
    for (int f = 0; f < layout::kEnemyFrames; ++f) chara.push_back(layout::EnemyFrame(k, f));
  for (int f = 0; f < layout::kExplosionFrames; ++f) chara.push_back(layout::ExplosionFrame(f));
  for (const layout::Region& r : layout::kMaterialRegions) material.push_back(r.box);
  return {
      {"IMG_CHARA", layout::kChara, chara, true},
      {"IMG_BACK", layout::kBack, {layout::kSky, layout::kCorridor}, false},
      {"IMG_MISSILE",
       layout::kMissile,
       {layout::kPlayerShot, layout::kEnemyShot, layout::kAimedShot},
       false},
      {"IMG_MATERIAL", layout::kMaterial, material, true},
      {"IMG_CHARAMATERIAL", layout::kCharaMaterial, {layout::kShipIcon.box}, true},
      {"IMG_TITLE", layout::kTitle, {layout::kLogo.box}, true},
      {"IMG_MANUAL", layout::kManual, {layout::kManualPage1.box, layout::kManualPage2.box}, true},
  };
}

TEST(Pictures, EverySheetIsA24BitBottomUpBitmapOfItsSize) {
  for (const Sheet& s : Sheets()) {
    const Picture p = BuiltinPicture(s.name);
    ASSERT_TRUE(p.Valid()) << s.name;
    EXPECT_EQ(p.Width(), s.size.width) << s.name;
    EXPECT_EQ(p.Height(), s.size.height) << s.name;
  }
}

TEST(Pictures, EveryRectangleTheGameDrawsHoldsArt) {
  for (const Sheet& s : Sheets()) {
    const Picture p = BuiltinPicture(s.name);
    ASSERT_TRUE(p.Valid()) << s.name;
    for (const Box& b : s.boxes) {
      ASSERT_LE(b.right, p.Width()) << s.name;
      ASSERT_LE(b.bottom, p.Height()) << s.name;
      EXPECT_TRUE(p.AnyInk(b)) << s.name << " (" << b.left << ", " << b.top << ")";
    }
  }
}

// A stray pixel outside the rectangles never shows, but art that spills over a rectangle's edge
// is cut off where the game draws it: every sprite and label stays inside its own box.
TEST(Pictures, ArtStaysInsideTheRectanglesTheGameDraws) {
  for (const Sheet& s : Sheets()) {
    if (!s.onlyBoxes) continue;
    const Picture p = BuiltinPicture(s.name);
    ASSERT_TRUE(p.Valid()) << s.name;
    int stray = 0;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) {
        bool inside = false;
        for (const Box& b : s.boxes) inside = inside || b.Contains(x, y);
        if (!inside && !p.At(x, y).Black()) ++stray;
      }
    EXPECT_EQ(stray, 0) << s.name;
  }
}

// Where two rectangles touch (cannon frames side by side, enemy rows stacked, SCORE beside
// READY?), art that crossed the shared edge would show inside the neighbour's sprite. The pixel
// rows or columns on both sides of every shared edge stay black, so nothing crosses.
TEST(Pictures, SharedEdgesBetweenNeighbouringRectanglesStayBlack) {
  for (const Sheet& s : Sheets()) {
    if (!s.onlyBoxes) continue;
    const Picture p = BuiltinPicture(s.name);
    ASSERT_TRUE(p.Valid()) << s.name;
    for (const Box& a : s.boxes) {
      for (const Box& b : s.boxes) {
        const int top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
        const int left = std::max(a.left, b.left), right = std::min(a.right, b.right);
        if (a.right == b.left && top < bottom)
          for (int y = top; y < bottom; ++y) {
            EXPECT_TRUE(p.At(a.right - 1, y).Black())
                << s.name << " column " << a.right - 1 << " row " << y;
            EXPECT_TRUE(p.At(b.left, y).Black()) << s.name << " column " << b.left << " row " << y;
          }
        if (a.bottom == b.top && left < right)
          for (int x = left; x < right; ++x) {
            EXPECT_TRUE(p.At(x, a.bottom - 1).Black())
                << s.name << " row " << a.bottom - 1 << " column " << x;
            EXPECT_TRUE(p.At(x, b.top).Black()) << s.name << " row " << b.top << " column " << x;
          }
      }
    }
  }
}

TEST(Pictures, ShotStripesAreGreyOnEvenRowsAndWhiteOnOddRows) {
  const Picture p = BuiltinPicture("IMG_MISSILE");
  ASSERT_TRUE(p.Valid());
  int wrong = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      const int v = y % 2 == 0 ? layout::kStripeGrey : 255;
      const restest::Rgb c = p.At(x, y);
      if (c.r != v || c.g != v || c.b != v) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

// Black is the colour key: a pixel that is nearly black would turn into the key at 16 bits and
// punch a hole into a sprite. Every pixel is either black or bright enough to stay visible, and
// the part of the sky the background window can reach has no hole at all.
TEST(Pictures, NoPixelTurnsTransparentAt16Bits) {
  for (const Sheet& s : Sheets()) {
    const Picture p = BuiltinPicture(s.name);
    ASSERT_TRUE(p.Valid()) << s.name;
    int faint = 0;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) {
        const restest::Rgb c = p.At(x, y);
        if (!c.Black() && c.r < 8 && c.g < 8 && c.b < 8) ++faint;
      }
    EXPECT_EQ(faint, 0) << s.name;
  }
  const Picture back = BuiltinPicture("IMG_BACK");
  const Box& reach = layout::kSkyWindowReach;
  int holes = 0;
  for (int y = reach.top; y < reach.bottom; ++y)
    for (int x = reach.left; x < reach.right; ++x) holes += back.At(x, y).Black();
  EXPECT_EQ(holes, 0);
}

// A patch of the sheet bright enough to wash out light text drawn over it: a 2 x 2 block whose
// every pixel has a channel above half. A lone star is one pixel and no patch.
int BrightPatches(const Picture& p, const Box& area) {
  auto bright = [&](int x, int y) {
    const restest::Rgb c = p.At(x, y);
    return std::max({c.r, c.g, c.b}) > 0x80;
  };
  int patches = 0;
  for (int y = area.top; y + 1 < area.bottom; ++y)
    for (int x = area.left; x + 1 < area.right; ++x)
      patches += bright(x, y) && bright(x + 1, y) && bright(x, y + 1) && bright(x + 1, y + 1);
  return patches;
}

// The HUD's texts (screen rows 5 to 21) and the title's credit line (rows 466 to 476, columns 92
// to 557) stay legible wherever the bobbing, scrolling sky lies under them: nothing there brighter
// than a star, neither the moon nor a cloud's lit top nor a lit window.
TEST(Pictures, NothingBrightLiesUnderTheHudOrTheCreditLine) {
  const Picture back = BuiltinPicture("IMG_BACK");
  ASSERT_TRUE(back.Valid());
  const Box& rest = layout::kSkyWindowRest;
  const Box& reach = layout::kSkyWindowReach;
  constexpr int kWobble = 20;
  const Box hud{reach.left, rest.top - kWobble + 5, reach.right, rest.top + kWobble + 22};
  EXPECT_EQ(BrightPatches(back, hud), 0);
  const Box credits{rest.left + 92, rest.top - kWobble + 466, rest.left + 558,
                    rest.top + kWobble + 477};
  EXPECT_EQ(BrightPatches(back, credits), 0);
}

TEST(Pictures, AnimationFramesDifferFromEachOther) {
  const Picture p = BuiltinPicture("IMG_CHARA");
  ASSERT_TRUE(p.Valid());
  auto distinct = [&](const std::vector<Box>& frames, const char* what) {
    for (size_t i = 0; i < frames.size(); ++i)
      for (size_t j = i + 1; j < frames.size(); ++j)
        EXPECT_NE(p.Cells(frames[i]), p.Cells(frames[j])) << what << " frames " << i << ", " << j;
  };
  std::vector<Box> player, explosion;
  for (int f = 0; f < layout::kPlayerFrames; ++f) player.push_back(layout::PlayerFrame(f));
  for (int f = 0; f < layout::kExplosionFrames; ++f) explosion.push_back(layout::ExplosionFrame(f));
  distinct(player, "cannon");
  distinct(explosion, "explosion");
  for (int k = 0; k < layout::kEnemyKinds; ++k) {
    std::vector<Box> enemy;
    for (int f = 0; f < layout::kEnemyFrames; ++f) enemy.push_back(layout::EnemyFrame(k, f));
    distinct(enemy, ("enemy kind " + std::to_string(k)).c_str());
  }
}

// The engine's own loader takes every sheet from the built-in table under the game's names.
class PictureLoading : public vutest::EngineTest {};

TEST_F(PictureLoading, TheEngineLoadsEverySheetFromTheBuiltInTable) {
  RegisterGameResources();
  ASSERT_EQ(vuDraw::Screen(640, 480, 1), 1);
  for (const Sheet& s : Sheets()) {
    const int handle = vuDraw::LoadObject(s.name, 2);
    ASSERT_GE(handle, vuDraw::kFirstLoadedObject) << s.name;
    const vuDraw::DrawObject* entry = vuDraw::ObjectAt(handle);
    EXPECT_EQ(entry->width, s.size.width) << s.name;
    EXPECT_EQ(entry->height, s.size.height) << s.name;
  }
  EXPECT_EQ(vuSystem::ErrorRaised(), 0);
}

TEST(Icon, BothSizesDecodeWithTransparentCornersAndAnOpaqueMiddle) {
  vuSystem::Game game;
  RegisterGameResources(&game);
  ASSERT_NE(game.iconArgb, nullptr);
  EXPECT_EQ(game.iconWidth, 32);
  EXPECT_EQ(game.iconHeight, 32);
  EXPECT_EQ(game.iconArgb, GameIcon(32));
  for (int size : {32, 16}) {
    const uint32_t* icon = GameIcon(size);
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_EQ(icon[0] >> 24, 0u) << size;
    const uint32_t middle = icon[(size / 2) * size + size / 2];
    EXPECT_EQ(middle >> 24, 0xFFu) << size;
  }
  EXPECT_EQ(GameIcon(24), nullptr);
}

}  // namespace
