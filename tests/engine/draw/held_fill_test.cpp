// Whole-screen fills that wait for the next touch of the pixels, or are dropped under a copy
// that covers them: every sequence gives the pixels and results that fills made at once give.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw/device.h"
#include "draw/surface.h"
#include "draw_fixture.h"

namespace {

using drawtest::Back;

// Fills are held back while the guard lives as the argument says; the default comes back after.
struct HeldFills {
  explicit HeldFills(bool on) { vuDraw::SetHeldFills(on); }
  // Sets true rather than the value found at construction, so a guard nested in another would turn
  // held fills on for the rest of the outer one.
  ~HeldFills() { vuDraw::SetHeldFills(true); }
};

// Screen and full picture share this size, so a copy at 0, 0 covers every pixel, while a shift or
// a clip leaves some uncovered.
constexpr int kW = 64, kH = 48;

// A screen-sized picture with key pixels (0) in scattered places and a smaller one.
int Picture(int w, int h) {
  const int handle = vuDraw::CreateObject(w, h, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(handle);
  drawtest::NumberSurface(*s);
  // The test picks the pixels where x and y leave the same remainder by 5, such as (0, 0), (1, 1)
  // and (6, 1). One pixel in five is a key pixel, moving one column right on each row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x * 7 + y * 3) % 5 == 0) s->Row(y)[x] = 0;
  vuDraw::SetObjectColorKey(handle, 0);
  return handle;
}

struct Outcome {
  std::vector<uint16_t> back;
  // Values the steps read along the way. The final pixels alone would not show that an
  // intermediate read saw a fill too late.
  std::vector<int> results;
};

using Steps = std::function<void(int full, int small, std::vector<int>* results)>;

Outcome RunSteps(const vuPlatform::PixelFormat& format, bool held, const Steps& steps) {
  // The guard lives until the return, so the closing read of the pixels is also made in the chosen
  // mode, even when a sequence ends with a fill.
  HeldFills mode(held);
  drawtest::StartScreen(kW, kH, format);
  const int full = Picture(kW, kH), small = Picture(16, 12);
  Outcome out;
  steps(full, small, &out.results);
  out.back = drawtest::Pixels(Back());
  return out;
}

struct Case {
  const char* name;
  Steps steps;
};

TEST(HeldFillTest, EverySequenceShowsWhatFillsMadeAtOnceShow) {
  // Neither black nor white, so it cannot be mistaken for a fill in the cases that write it.
  const uint16_t ink = 0x1234;
  const Case cases[] = {
      {"clear, keyed copy over all (key = fill)",
       [](int full, int, std::vector<int>*) {
         vuDraw::ClearScreen();
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
       }},
      {"white, keyed copy over all (key is not the fill)",
       [](int full, int, std::vector<int>*) {
         vuDraw::FillScreenWhite();
         // Here the key pixels must show white, not the picture's own 0, so the fill cannot simply
         // be dropped under the copy.
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
       }},
      {"fill in another value, opaque copy over all",
       [](int full, int, std::vector<int>*) {
         vuDraw::FillRect(0, 0, kW, kH, 0x5A3C);
         vuDraw::DrawOpaque(0, 0, full, 0, 0, kW, kH);
       }},
      {"clear, copy of part, then over all",
       [](int full, int small, std::vector<int>*) {
         vuDraw::ClearScreen();
         vuDraw::Draw(5, 7, small, 0, 0, 16, 12);
         // Through the key pixels of the full picture the small one must show where it was drawn,
         // and black elsewhere.
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
       }},
      {"white, copy clipped to part of the screen",
       [](int full, int, std::vector<int>*) {
         vuDraw::FillScreenWhite();
         // The clip lets through 37 by 26 pixels; all the others must still turn white.
         vuDraw::SetClip(3, 4, 40, 30);
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
       }},
      {"white, copy shifted off the top-left corner",
       [](int full, int, std::vector<int>*) {
         vuDraw::FillScreenWhite();
         vuDraw::Draw(-1, 0, full, 0, 0, kW, kH);
         vuDraw::FillScreenWhite();
         vuDraw::Draw(1, 1, full, 0, 0, kW, kH);
       }},
      {"white, a pixel written and read through a lock, keyed copy over all",
       [ink](int full, int, std::vector<int>* r) {
         vuDraw::FillScreenWhite();
         uint16_t* p = vuDraw::LockSurface(&Back());
         // With rows of 64 pixels this is pixel (1, 1), a key pixel of the picture. It must read
         // as white here, and the ink written to it must survive the keyed copy.
         r->push_back(p[kW + 1]);
         p[kW + 1] = ink;
         vuDraw::UnlockSurface(&Back());
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
       }},
      {"white while locked, written through the pointer",
       [ink](int, int, std::vector<int>* r) {
         uint16_t* p = vuDraw::LockSurface(&Back());
         // The caller already holds the pointer, so a fill put off until after the write would
         // wipe out the ink.
         vuDraw::FillScreenWhite();
         p[3] = ink;
         vuDraw::UnlockSurface(&Back());
         r->push_back(vuDraw::ColorToPixel(&Back(), -1));
       }},
      {"white, the screen lost before the copy, then restored",
       [](int full, int, std::vector<int>* r) {
         vuDraw::FillScreenWhite();
         Back().lost = true;
         vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
         r->push_back(Back().lost);
       }},
      {"white, lost and restored with no copy",
       [](int, int, std::vector<int>* r) {
         vuDraw::FillScreenWhite();
         Back().lost = true;
         vuDraw::RestoreSurfaces();
         r->push_back(Back().lost);
       }},
      {"white, grabbed into a picture, grabbed picture copied back",
       [](int full, int, std::vector<int>* r) {
         vuDraw::FillScreenWhite();
         r->push_back(vuDraw::GrabScreen(full, 0, 0, kW, kH));
         // Clearing in between means that white on the screen at the end can only have come from
         // the grabbed picture.
         vuDraw::ClearScreen();
         vuDraw::DrawOpaque(0, 0, full, 0, 0, kW, kH);
       }},
      {"white, scaled copy over all",
       [](int, int small, std::vector<int>*) {
         vuDraw::FillScreenWhite();
         vuDraw::DrawStretched(0, 0, small, 0, 0, 16, 12, kW, kH);
       }},
      {"picture cleared, keyed copy over it, then shown",
       [](int full, int small, std::vector<int>* r) {
         // Fills an object rather than the screen. Outside the 16 by 12 corner its zeros must
         // reach the screen through the opaque copy, in place of the white.
         r->push_back(vuDraw::ClearObject(full));
         vuDraw::DrawToObject(full, 0, 0, small, 0, 0, 16, 12);
         vuDraw::FillScreenWhite();
         vuDraw::DrawOpaque(0, 0, full, 0, 0, kW, kH);
       }},
      {"two fills, the last one stands",
       [](int, int, std::vector<int>*) {
         vuDraw::FillScreenWhite();
         vuDraw::FillRect(0, 0, kW, kH, 0x00FF);
         // Covers only part of the screen, so the fill before it has to be there around it.
         vuDraw::FillRect(2, 2, 9, 9, 0x0101);
       }},
  };
  for (const vuPlatform::PixelFormat& format : {vuPlatform::kRgb565, vuPlatform::kRgb555}) {
    for (const Case& c : cases) {
      // Fills made at once are the reference, so a new case needs only its steps and no expected
      // pixels.
      const Outcome now = RunSteps(format, false, c.steps);
      const Outcome later = RunSteps(format, true, c.steps);
      EXPECT_EQ(later.back, now.back) << c.name;
      EXPECT_EQ(later.results, now.results) << c.name;
    }
  }
}

// The shortcut itself: a cleared screen under a keyed copy over all of it holds the picture,
// the key pixels black, and no other pixel.
TEST(HeldFillTest, AClearedScreenUnderAKeyedCopyHoldsThePictureExactly) {
  drawtest::StartScreen(kW, kH);
  const int full = Picture(kW, kH);
  // An odd value beforehand, so any pixel that neither the clear nor the copy reached stands out.
  drawtest::FillSurface(Back(), 0x7777);
  vuDraw::ClearScreen();
  vuDraw::Draw(0, 0, full, 0, 0, kW, kH);
  // Equality includes the key pixels: the copy skips them, and the cleared screen holds the same 0
  // there as the picture.
  EXPECT_EQ(drawtest::Pixels(Back()), drawtest::Pixels(*vuDraw::ObjectSurface(full)));
}

}  // namespace
