// The sdl backend's presentation with SDL's dummy video driver, which keeps a window surface in
// memory: a presented picture lands in the surface scaled, with black bars, and follows the
// window when F11 switches it to full screen, the engine's full-screen flag in step.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "platform/sdl/frame_scale.h"
#include "platform/sdl/sdl_present.h"
#include "support/vutest.h"

namespace {

using vuPlatform::FrameRect;

class SdlPresentTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("VU_RENDERER");
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_TRUE(vuPlatform::Select("sdl"));
  }
  void TearDown() override { vuPlatform::Select("headless"); }

  // Delivers what SDL has queued to the window procedure, as the pump does; twice, since what
  // a message posts while SDL is polled comes out at the next poll.
  static void Pump() {
    vuPlatform::Message m;
    for (int round = 0; round < 2; ++round)
      while (vuPlatform::PeekMessage(&m)) vuSystem::WindowProc(m);
  }
  static void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Pump();
  }
};

// A picture of distinct colours, 5-6-5 or 5-5-5.
std::vector<uint16_t> Picture(int w, int h) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(x * 613 + y * 9949 + 1);
  return p;
}

// Every pixel of the surface: the picture's pixel (its channels' top bits) inside the
// rectangle, black outside. Returns the number of wrong pixels.
int WrongPixels(SDL_Surface* s, const std::vector<uint16_t>& pic, int w, int h, bool rgb555,
                const FrameRect& r) {
  int wrong = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                           y * s->pitch + x * 4);
      uint8_t red = 0, green = 0, blue = 0;
      SDL_GetRGB(v, s->format, &red, &green, &blue);
      int wantR = 0, wantG = 0, wantB = 0;
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
        const uint16_t p = pic[static_cast<size_t>((y - r.y) * h / r.h) * w + (x - r.x) * w / r.w];
        wantR = rgb555 ? (p >> 10 & 31) << 3 : (p >> 11) << 3;
        wantG = rgb555 ? (p >> 5 & 31) << 3 : (p >> 5 & 63) << 2;
        wantB = (p & 31) << 3;
      }
      if ((red & 0xF8) != wantR || (green & (rgb555 ? 0xF8 : 0xFC)) != wantG ||
          (blue & 0xF8) != wantB)
        ++wrong;
    }
  return wrong;
}

TEST_F(SdlPresentTest, APresentedPictureFillsItsRectangleAndTheRestIsBlack) {
  vuPlatform::WindowOptions options;
  options.fullScreen = false;
  options.scale = 1;
  ASSERT_TRUE(vuPlatform::CreateMainWindow("present test", 640, 480, options));
  SDL_Window* window = sdlpresent::Window();
  ASSERT_NE(window, nullptr);
  SDL_Surface* s = SDL_GetWindowSurface(window);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 640);
  ASSERT_EQ(s->h, 480);
  ASSERT_EQ(s->format->BytesPerPixel, 4);
  const std::vector<uint16_t> full = Picture(640, 480);
  vuPlatform::PresentFrame(full.data(), 640, 480, 640, vuPlatform::kRgb565);
  EXPECT_EQ(WrongPixels(s, full, 640, 480, false, {0, 0, 640, 480}), 0);
  // A 320 x 200 picture then shows twice its size with 40 black rows above and below; the
  // white painted first proves the bars are drawn.
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
  const std::vector<uint16_t> pic = Picture(320, 200);
  for (bool rgb555 : {false, true}) {
    vuPlatform::PresentFrame(pic.data(), 320, 200, 320, rgb555 ? vuPlatform::kRgb555 : vuPlatform::kRgb565);
    EXPECT_EQ(WrongPixels(SDL_GetWindowSurface(window), pic, 320, 200, rgb555, {0, 40, 640, 400}), 0)
        << (rgb555 ? "555" : "565");
  }
  // A click maps back through the same rectangle.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.clicks = 1;
  click.button.x = 101;
  click.button.y = 45;
  SDL_PushEvent(&click);
  vuPlatform::Message m;
  ASSERT_TRUE(vuPlatform::PeekMessage(&m));
  EXPECT_EQ(m.kind, vuPlatform::kMsgLButtonDown);
  EXPECT_EQ(m.lParam, (2 << 16) | 50);
}

// SDL's renderer, when asked for, shows the same picture (the dummy driver's renderer draws into
// the window surface too).
TEST_F(SdlPresentTest, SdlsRendererShowsTheSamePictureWhenAskedFor) {
  setenv("VU_RENDERER", "gpu", 1);
  vuPlatform::WindowOptions options;
  options.fullScreen = false;
  options.scale = 1;
  const bool made = vuPlatform::CreateMainWindow("present test", 640, 480, options);
  unsetenv("VU_RENDERER");
  ASSERT_TRUE(made);
  SDL_Window* window = sdlpresent::Window();
  ASSERT_NE(SDL_GetRenderer(window), nullptr);
  const std::vector<uint16_t> pic = Picture(640, 480);
  vuPlatform::PresentFrame(pic.data(), 640, 480, 640, vuPlatform::kRgb565);
  EXPECT_EQ(WrongPixels(SDL_GetWindowSurface(window), pic, 640, 480, false, {0, 0, 640, 480}), 0);
}

TEST_F(SdlPresentTest, F11SwitchesTheWindowAndTheEnginesFlagAndThePictureFollows) {
  vuPlatform::WindowOptions options;
  options.fullScreen = false;
  options.scale = 1;
  ASSERT_TRUE(vuPlatform::CreateMainWindow("present test", 640, 480, options));
  vuSystem::state.fullScreen = 0;
  vuSystem::state.windowHandle = 1;
  SDL_Window* window = sdlpresent::Window();
  const std::vector<uint16_t> pic = Picture(640, 480);
  vuPlatform::PresentFrame(pic.data(), 640, 480, 640, vuPlatform::kRgb565);

  PressF11();
  EXPECT_EQ(vuSystem::state.fullScreen, 1);
  EXPECT_EQ(vuSystem::IsWindowed(), 0);
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  vuPlatform::PresentFrame(pic.data(), 640, 480, 640, vuPlatform::kRgb565);
  SDL_Surface* s = SDL_GetWindowSurface(window);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, mode.w);
  EXPECT_EQ(s->h, mode.h);
  // --scale 1 keeps whole multiples: the picture once, centred, bars all round.
  const FrameRect r = vuPlatform::FitPicture(640, 480, s->w, s->h, true);
  EXPECT_EQ(WrongPixels(s, pic, 640, 480, false, r), 0);

  // Back to the window: the flag follows and the cursor hidden over the full screen shows.
  vuSystem::state.cursorShown = 0;
  PressF11();
  EXPECT_EQ(vuSystem::IsWindowed(), 1);
  EXPECT_EQ(vuSystem::state.cursorShown, 1);
  vuPlatform::PresentFrame(pic.data(), 640, 480, 640, vuPlatform::kRgb565);
  s = SDL_GetWindowSurface(window);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(WrongPixels(s, pic, 640, 480, false, {0, 0, 640, 480}), 0);
}

}  // namespace
