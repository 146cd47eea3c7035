// Joysticks on the sdl backend with SDL's dummy video driver and a virtual game controller:
// edge states, levels, directions and the keypad code, absent devices, hot-plug, and a mapping
// a device that is no controller.
#include <SDL.h>

#include <cstdlib>

#include "engine/vu.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

class JoystickTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    vutest::EngineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(vuPlatform::Select("sdl"));
    // SDL's controller part starts at the first read after the first present (here one
    // without a window): a read before it finds nothing and starts nothing.
    vuPlatform::JoystickReading r;
    EXPECT_FALSE(vuPlatform::ReadJoystick(0, &r));
    vuPlatform::PresentFrame(nullptr, 640, 480, 640, vuPlatform::kRgb565);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_FALSE(vuPlatform::ReadJoystick(0, &r));
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  }
  void TearDown() override {
    Unplug();
    vuPlatform::Select("headless");
    unsetenv("SDL_GAMECONTROLLERCONFIG");
  }

  // Attaches a virtual device with every axis and button of a standard pad, at rest. SDL maps
  // a game controller by itself; a device of unknown type needs a mapping from elsewhere.
  void Plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "vu test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  void Unplug() {
    if (pad_ == nullptr) return;
    SDL_JoystickID instance = SDL_JoystickInstanceID(pad_);
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
  }
  void Axis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(value));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
  }

  SDL_Joystick* pad_ = nullptr;
};

TEST_F(JoystickTest, ButtonOneHeldOverThreeFramesGoesThroughTheKeysEdgeStates) {
  Plug();
  vuSystem::InitJoystick();
  const bool down[] = {true, true, true, false, false};
  const int expected[] = {1, 3, 3, 2, 0};
  for (int frame = 0; frame < 5; ++frame) {
    Button(SDL_CONTROLLER_BUTTON_A, down[frame]);
    EXPECT_EQ(vuSystem::JoyButtonState(0, 1), expected[frame]) << "frame " << frame;
  }
  // The four at once keep their own states; B held reads 1 then 3 beside A's.
  Button(SDL_CONTROLLER_BUTTON_B, true);
  int s[4] = {9, 9, 9, 9};
  vuSystem::JoyButtonStates(0, &s[0], &s[1], &s[2], &s[3]);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 1);
  vuSystem::JoyButtonStates(0, &s[0], &s[1], &s[2], &s[3]);
  EXPECT_EQ(s[1], 3);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(s[3], 0);
  // Locked input reads as up, and the held button starts over at 1 once the lock goes.
  vuSystem::LockInput();
  EXPECT_EQ(vuSystem::JoyButtonState(0, 2), 0);
  vuSystem::ResetInput();
  EXPECT_EQ(vuSystem::JoyButtonState(0, 2), 1);
}

TEST_F(JoystickTest, ButtonsOneToFourAreABXYAndTheRestFollowSdlsOrder) {
  Plug();
  vuSystem::InitJoystick();
  const struct {
    SDL_GameControllerButton sdl;
    int button;
  } cases[] = {{SDL_CONTROLLER_BUTTON_A, 1},     {SDL_CONTROLLER_BUTTON_B, 2},
               {SDL_CONTROLLER_BUTTON_X, 3},     {SDL_CONTROLLER_BUTTON_Y, 4},
               {SDL_CONTROLLER_BUTTON_BACK, 5},  {SDL_CONTROLLER_BUTTON_START, 7},
               {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14}};
  for (const auto& c : cases) {
    Button(c.sdl, true);
    for (int b = 1; b <= 15; ++b)
      EXPECT_EQ(vuSystem::JoyButtonDown(0, b), b == c.button ? 1 : 0)
          << "SDL button " << c.sdl << ", asked " << b;
    Button(c.sdl, false);
  }
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Button(SDL_CONTROLLER_BUTTON_Y, true);
  int b[4] = {9, 9, 9, 9};
  vuSystem::JoyButtons(0, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], 1);
  // Buttons outside the range read 0 rather than some other bit.
  EXPECT_EQ(vuSystem::JoyButtonDown(0, 0), 0);
  EXPECT_EQ(vuSystem::JoyButtonDown(0, 33), 0);
  EXPECT_EQ(vuSystem::JoyButtonState(0, 5), 0);
  EXPECT_EQ(vuSystem::JoyButtonLevel(0, 0), 0);
}

TEST_F(JoystickTest, ButtonLevelRampsWithTheFrameTimeAndDropsAtRelease) {
  Plug();
  vuSystem::InitJoystick();
  vuSystem::SetJoystickRates(0, 0.0f, 50.0f);
  state.frameSeconds = 0.5f;
  Button(SDL_CONTROLLER_BUTTON_A, true);
  for (int expected : {25, 50, 75, 100, 100}) EXPECT_EQ(vuSystem::JoyButtonLevel(0, 1), expected);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(vuSystem::JoyButtonLevel(0, 1), 0);
  // The four at once, and the levels are not held back by the input lock.
  vuSystem::LockInput();
  Button(SDL_CONTROLLER_BUTTON_Y, true);
  int l[4] = {9, 9, 9, 9};
  vuSystem::JoyButtonLevels(0, &l[0], &l[1], &l[2], &l[3]);
  vuSystem::JoyButtonLevels(0, &l[0], &l[1], &l[2], &l[3]);
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[3], 50);
  // ResetJoystick clears levels but keeps rates.
  vuSystem::ResetJoystick();
  EXPECT_EQ(vuSystem::JoyButtonLevel(0, 4), 25);
}

TEST_F(JoystickTest, AxisLevelsRampTowardsTheEndAndReturnAtTheSameRate) {
  Plug();
  vuSystem::InitJoystick();
  vuSystem::SetJoystickRates(0, 200.0f, 0.0f);
  state.frameSeconds = 0.1f;
  int ax = 9, ay = 9;
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  for (int expected : {20, 40, 60, 80, 100, 100}) {
    vuSystem::JoyAxisLevels(0, &ax, &ay);
    EXPECT_EQ(ax, expected);
    EXPECT_EQ(ay, 0);
  }
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  for (int expected : {80, 60, 40, 20, 0, 0}) {
    vuSystem::JoyAxisLevels(0, &ax, &ay);
    EXPECT_NEAR(ax, expected, 1);  // float steps of 0.1 s may truncate one below
  }
  // Up is negative and comes back the same way.
  Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  vuSystem::JoyAxisLevels(0, &ax, &ay);
  vuSystem::JoyAxisLevels(0, &ax, &ay);
  EXPECT_EQ(ay, -40);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  vuSystem::JoyAxisLevels(0, &ax, &ay);
  EXPECT_EQ(ay, -20);
}

TEST_F(JoystickTest, DirectionsAndKeypadCodeAgainstTheCentreTakenAtStartUp) {
  Plug();
  vuSystem::InitJoystick();
  int cx = 0, cy = 0;
  vuSystem::GetJoystickCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 32767);
  EXPECT_EQ(cy, 32767);
  int x = 0, y = 0;
  vuSystem::JoyPosition(0, &x, &y);
  EXPECT_EQ(x, 32767);
  EXPECT_EQ(y, 32767);
  // SDL's ends reach the ends of 0..65535.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  vuSystem::JoyPosition(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 65535);
  const struct {
    int sx, sy, dx, dy, code;
  } cases[] = {{0, 0, 0, 0, 5},           {-32768, -32768, -1, -1, 7}, {0, -32768, 0, -1, 8},
               {32767, -32768, 1, -1, 9}, {-32768, 0, -1, 0, 4},       {32767, 0, 1, 0, 6},
               {-32768, 32767, -1, 1, 1}, {0, 32767, 0, 1, 2},         {32767, 32767, 1, 1, 3},
               // Half way out is not yet a direction.
               {-16000, 16000, 0, 0, 5}};
  for (const auto& c : cases) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, c.sx);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, c.sy);
    int dx = 9, dy = 9;
    vuSystem::JoyDirection(0, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.sx << "," << c.sy;
    EXPECT_EQ(dy, c.dy) << c.sx << "," << c.sy;
    EXPECT_EQ(vuSystem::JoyDirection8(0), c.code) << c.sx << "," << c.sy;
  }
}

TEST_F(JoystickTest, ThresholdsSitAtHalfTheCentreOnEitherSide) {
  // Raw positions against the centre 32767: left at 16383 and below, right from 49150.
  const struct {
    int position, direction;
  } cases[] = {{0, -1}, {16383, -1}, {16384, 0}, {32767, 0}, {49149, 0}, {49150, 1}, {65535, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(vuSystem::AxisDirection(c.position, 32767), c.direction) << c.position;
  // A centre of 0 makes everything above 0 read as right.
  EXPECT_EQ(vuSystem::AxisDirection(0, 0), -1);
  EXPECT_EQ(vuSystem::AxisDirection(1, 0), 1);
}

TEST_F(JoystickTest, NoJoystickGivesZeroEverywhereAndFiveForTheKeypadCode) {
  vuSystem::InitJoystick();
  vuSystem::SetJoystickRates(0, 200.0f, 50.0f);
  state.frameSeconds = 0.5f;
  for (int id : {0, 1, -1, 2}) {
    int a = 9, b = 9, c = 9, d = 9;
    vuSystem::GetJoystickCentre(id, &a, &b);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(vuSystem::JoyButtonDown(id, 1), 0);
    vuSystem::JoyButtons(id, &a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 0);
    EXPECT_EQ(vuSystem::JoyButtonState(id, 1), 0);
    a = b = c = d = 9;
    vuSystem::JoyButtonStates(id, &a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 0);
    EXPECT_EQ(vuSystem::JoyButtonLevel(id, 1), 0);
    a = b = c = d = 9;
    vuSystem::JoyButtonLevels(id, &a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 0);
    a = b = 9;
    vuSystem::JoyPosition(id, &a, &b);
    EXPECT_EQ(a + b, 0);
    a = b = 9;
    vuSystem::JoyDirection(id, &a, &b);
    EXPECT_EQ(a + b, 0);
    a = b = 9;
    vuSystem::JoyAxisLevels(id, &a, &b);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(vuSystem::JoyDirection8(id), 5) << id;
  }
  // Null outputs are allowed.
  vuSystem::JoyButtons(0, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(JoystickTest, APlugInAfterStartUpTakesItsCentreWhenItAppearsAndAPullOutReadsAsAbsent) {
  vuSystem::InitJoystick();
  int cx = 9, cy = 9;
  vuSystem::GetJoystickCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 0);
  Plug();  // at rest
  // The first read finds it and takes its rest as the centre: at rest it reads as centred.
  EXPECT_EQ(vuSystem::JoyDirection8(0), 5);
  vuSystem::GetJoystickCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 32767);
  EXPECT_EQ(cy, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(vuSystem::JoyDirection8(0), 6);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(vuSystem::JoyButtonState(0, 1), 1);
  Unplug();
  EXPECT_EQ(vuSystem::JoyDirection8(0), 5);
  EXPECT_EQ(vuSystem::JoyButtonDown(0, 1), 0);
  EXPECT_EQ(vuSystem::JoyButtonState(0, 1), 0);
  // The absent device changed nothing: its edge state is still the one it last read.
  EXPECT_EQ(state.joysticks[0].buttonState[0], 1);
  // Plugged in again, it is a new device in the free slot and takes its centre anew.
  Plug();
  EXPECT_EQ(vuSystem::JoyDirection8(0), 5);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(vuSystem::JoyDirection8(0), 2);
}

TEST_F(JoystickTest, AStickPushedAtStartUpBecomesTheCentre) {
  Plug();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  vuSystem::InitJoystick();
  int cx = 0, cy = 0;
  vuSystem::GetJoystickCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 65535);
  EXPECT_EQ(cy, 32767);
  EXPECT_EQ(vuSystem::JoyDirection8(0), 5);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);  // at 32767, the centre's half, which is left
  EXPECT_EQ(vuSystem::JoyDirection8(0), 4);
  // The second slot stays empty with one device.
  EXPECT_EQ(vuSystem::JoyDirection8(1), 5);
}

TEST_F(JoystickTest, ADeviceSdlCannotMapAsAControllerIsNotRead) {
  Plug(SDL_JOYSTICK_TYPE_UNKNOWN);
  SDL_JoystickSetVirtualButton(pad_, 0, 1);
  SDL_JoystickSetVirtualAxis(pad_, 0, -32768);
  EXPECT_EQ(vuSystem::JoyButtonDown(0, 1), 0);
  EXPECT_EQ(vuSystem::JoyDirection8(0), 5);
  // A controller plugged in beside it takes the first slot.
  SDL_Joystick* unknown = pad_;
  pad_ = nullptr;
  Plug();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(vuSystem::JoyButtonDown(0, 1), 1);
  EXPECT_EQ(vuSystem::JoyDirection8(1), 5);
  Unplug();
  pad_ = unknown;
}

}  // namespace
