// The start-up and shutdown of the engine's services, in their fixed order, in one place:
// vuDraw::Screen sets up the graphics and then starts sound, music, timers and input, fonts and
// the joystick; vuSystem::Shutdown releases them again before the window goes.
#include "app/app.h"
#include "draw/draw.h"
#include "draw/text/text.h"
#include "platform/host.h"
#include "platform/trace.h"
#include "sound/sound.h"

namespace vuDraw {

int Screen(int width, int height, int type) {
  if (!SetUpScreen(width, height, type)) return 0;
  vuPlatform::TraceStartup("screen set up");
  vuSound::Init();
  vuSound::ResetSlots();
  vuSound::InitMusic();
  vuPlatform::TraceStartup("sound and music set up");
  vuSystem::ResetTimersAndInput();
  InitFonts();
  vuPlatform::TraceStartup("fonts set up");
  vuSystem::InitJoystick();
  vuPlatform::TraceStartup("joystick set up");
  return 1;
}

}  // namespace vuDraw

namespace vuSystem {

int ResetTimersAndInput() {
  ResetWaitSlots();
  ResetInput();
  SetSysKeyMode(0);
  if (state.fullScreen) ConfineCursor();
  return 1;
}

int Shutdown() {
  if (state.shutdownDone) return 1;
  state.shutdownDone = 1;
  vuPlatform::TraceStartup("shutdown");
  ReleaseCursor();
  vuDraw::FreeFonts();
  vuSound::Release();
  vuDraw::ReleaseGraphics();
  vuDraw::ReleasePreparedPictures();
  if (state.fullScreen && state.windowHandle) vuPlatform::MinimizeMainWindow();
  if (state.mutexHandle) {
    vuPlatform::ReleaseSingleInstance();
    state.mutexHandle = 0;
  }
  if (state.closeState == 0) vuPlatform::PostMessage(vuPlatform::kMsgClose);
  state.closeState = 2;
  return 1;
}

int CheckError() {
  if (state.errorRaised) Shutdown();
  return state.errorRaised;
}

}  // namespace vuSystem
